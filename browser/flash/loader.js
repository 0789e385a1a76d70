// Runs in the page's world in every frame, before the page's scripts. Loads
// the Flash-content player only once the document holds Flash content, so
// other pages pay for no more than this file.
(function () {
    'use strict';
    const base = '@PLAYER@';
    const flashType = /^application\/(x-shockwave-flash|futuresplash|vnd\.adobe\.flash[.-]movie)$/i;
    const swfFile = /\.(swf|spl)([?#]|$)/i;
    const flashClass = 'clsid:d27cdb6e-ae6d-11cf-96b8-444553540000';

    function isFlash(el) {
        const type = (el.getAttribute('type') || '').trim();
        if (flashType.test(type))
            return true;
        if (el.localName === 'embed')
            return swfFile.test(el.getAttribute('src') || '');
        if ((el.getAttribute('classid') || '').toLowerCase() === flashClass)
            return true;
        if (swfFile.test(el.getAttribute('data') || ''))
            return true;
        for (const p of el.getElementsByTagName('param')) {
            const name = (p.getAttribute('name') || '').toLowerCase();
            if ((name === 'movie' || name === 'src') && swfFile.test(p.getAttribute('value') || ''))
                return true;
        }
        return false;
    }

    // An <object>'s params arrive after the element itself while parsing.
    function holdsFlash(node) {
        if (node.nodeType !== 1)
            return false;
        switch (node.localName) {
        case 'embed':
        case 'object':
            return isFlash(node);
        case 'param':
            return !!node.parentElement && node.parentElement.localName === 'object' && isFlash(node.parentElement);
        }
        if (!node.firstElementChild)
            return false;
        return Array.prototype.some.call(node.querySelectorAll('embed, object'), isFlash);
    }

    // The engine's fetch() knows only web schemes; the player fetches its
    // WebAssembly with it, so its own files go through a request that knows ours.
    function servePlayerFiles() {
        const pageFetch = window.fetch;
        window.fetch = function (input, init) {
            const url = input instanceof Request ? input.url : String(input);
            if (!url.startsWith(base))
                return pageFetch.apply(this, arguments);
            return new Promise(function (resolve, reject) {
                const request = new XMLHttpRequest();
                request.open('GET', url);
                request.responseType = 'arraybuffer';
                request.onload = function () {
                    resolve(new Response(request.response, {
                        status: request.status || 200,
                        headers: { 'Content-Type': request.getResponseHeader('Content-Type') || '' },
                    }));
                };
                request.onerror = function () {
                    reject(new TypeError('Failed to fetch ' + url));
                };
                request.send();
            });
        };
    }

    let observer = null;

    function load() {
        if (observer)
            observer.disconnect();
        servePlayerFiles();
        const page = window.RufflePlayer || {};
        page.config = Object.assign({}, page.config, {
            publicPath: base,
            autoplay: 'on',
            unmuteOverlay: 'hidden',
            splashScreen: false,
            warnOnUnsupportedContent: false,
        });
        window.RufflePlayer = page;
        const script = document.createElement('script');
        script.src = base + 'ruffle.js';
        (document.head || document.documentElement).appendChild(script);
    }

    observer = new MutationObserver(function (records) {
        for (const record of records) {
            for (const node of record.addedNodes) {
                if (holdsFlash(node)) {
                    load();
                    return;
                }
            }
            // A movie set on an element already in the document.
            if (record.type === 'attributes' && holdsFlash(record.target)) {
                load();
                return;
            }
        }
    });
    observer.observe(document, {
        childList: true,
        subtree: true,
        attributes: true,
        attributeFilter: ['type', 'src', 'data', 'classid', 'value'],
    });
})();
