// Runs in the program's own script world in every frame, before the page's
// scripts. Reports navigations to the program over a synchronous request so
// the program can decide on them before the engine starts them, and tells the
// program about sub-frames' documents. Placeholders are filled in per page.
(function () {
    'use strict';
    const endpoint = 'veldmoor-bridge:/@TOKEN@/@PAGE@';
    const topLevel = window === window.top;
    let frameName = '';
    try { frameName = window.name || ''; } catch (e) { }

    function send(kind, data) {
        data.kind = kind;
        data.top = topLevel;
        data.frame = frameName;
        data.origin = location.origin;
        try {
            const xhr = new XMLHttpRequest();
            xhr.open('GET', endpoint + '?d=' + encodeURIComponent(JSON.stringify(data)), false);
            xhr.send();
            return xhr.status === 200 ? xhr.responseText : '';
        } catch (e) {
            return '';
        }
    }

    // Pages go only to these; anything else (a partner's load-game link among
    // them) is reported and then dropped here. The program refuses the same
    // again where the engine asks it.
    const loadable = topLevel ? /^(https?:|about:blank([?#]|$))/i
                              : /^(https?:|about:(blank|srcdoc)([?#]|$)|data:|blob:)/i;

    // The form behind a submission, for its encoding.
    let lastForm = null;
    window.addEventListener('submit', e => { lastForm = e.target; }, true);

    function encodeForm(formData, form) {
        const enctype = form && form.enctype ? form.enctype.toLowerCase() : 'application/x-www-form-urlencoded';
        const entries = [...formData.entries()].map(([k, v]) => [k, typeof v === 'string' ? v : (v.name || '')]);
        if (enctype === 'multipart/form-data') {
            const boundary = '----VeldmoorFormBoundary' + Math.random().toString(36).slice(2);
            let body = '';
            for (const [k, v] of entries)
                body += '--' + boundary + '\r\nContent-Disposition: form-data; name="' + k.replace(/"/g, '%22') + '"\r\n\r\n' + v + '\r\n';
            body += '--' + boundary + '--\r\n';
            return { body, type: 'multipart/form-data; boundary=' + boundary };
        }
        if (enctype === 'text/plain')
            return { body: entries.map(([k, v]) => k + '=' + v + '\r\n').join(''), type: 'text/plain' };
        return { body: new URLSearchParams(entries).toString(), type: 'application/x-www-form-urlencoded' };
    }

    if (window.navigation) {
        window.navigation.addEventListener('navigate', e => {
            if (e.destination.sameDocument || e.downloadRequest !== null)
                return;
            const url = e.destination.url;
            const report = { url, method: 'GET', body: '', type: '' };
            if (e.formData) {
                const form = lastForm;
                lastForm = null;
                const encoded = encodeForm(e.formData, form);
                const method = form && form.method ? form.method.toUpperCase() : 'POST';
                if (method === 'POST') {
                    report.method = 'POST';
                    report.body = encoded.body;
                    report.type = encoded.type;
                }
            }
            const answer = send('navigate', report);
            if ((answer === 'cancel' || !loadable.test(url)) && e.cancelable)
                e.preventDefault();
        });
    }

    if (!topLevel) {
        send('committed', { url: location.href });
        window.addEventListener('load', () => send('loaded', { url: location.href }));
    }
})();
