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

    const seen = 'veldmoor-flash-seen';
    const sheet = new CSSStyleSheet();
    let loaded = false;

    function load() {
        if (loaded)
            return;
        loaded = true;
        document.removeEventListener('animationstart', handleSeen, true);
        document.removeEventListener('DOMContentLoaded', scan);
        window.removeEventListener('load', scan);
        document.adoptedStyleSheets = document.adoptedStyleSheets.filter(function (s) { return s !== sheet; });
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

    function handleSeen(event) {
        if (event.animationName === seen && isFlash(event.target))
            load();
    }

    function scan() {
        if (Array.prototype.some.call(document.querySelectorAll('embed, object'), isFlash))
            load();
    }

    // Watching every node the parser adds would cost each page time and
    // memory. Instead a style no page can see starts a silent animation on
    // each <embed> and <object> the moment it is shown, and the complete
    // document is looked at once (an <object>'s params arrive after it).
    sheet.replaceSync('@keyframes ' + seen + ' { } :where(embed, object) { animation: 1ms ' + seen + '; }');
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat(sheet);
    document.addEventListener('animationstart', handleSeen, true);
    document.addEventListener('DOMContentLoaded', scan);
    window.addEventListener('load', scan);
})();
