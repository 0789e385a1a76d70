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
    // The engine's own record of the frames around this one: no page can change it.
    const ancestors = location.ancestorOrigins ? Array.from(location.ancestorOrigins) : [];

    function send(kind, data) {
        data.kind = kind;
        data.top = topLevel;
        data.frame = frameName;
        data.origin = location.origin;
        data.ancestors = ancestors;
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

    function navigationReport(url, formData, form, method) {
        const report = { url, method: 'GET', body: '', type: '' };
        if (formData && method === 'POST') {
            const encoded = encodeForm(formData, form);
            report.method = 'POST';
            report.body = encoded.body;
            report.type = encoded.type;
        }
        return report;
    }

    function methodOf(form) {
        return form && form.method ? form.method.toUpperCase() : 'POST';
    }

    // The frame's own record of the player's click of the last few seconds,
    // which no page script can set: the program offers only the downloads
    // a click started, and those of other navigations under the page.
    function clicked() {
        return !!(navigator.userActivation && navigator.userActivation.isActive);
    }

    if (window.navigation) {
        window.navigation.addEventListener('navigate', e => {
            if (e.destination.sameDocument)
                return;
            const url = e.destination.url;
            if (e.downloadRequest !== null) {
                send('download', { url, click: clicked() });
                return;
            }
            const form = e.formData ? lastForm : null;
            if (e.formData)
                lastForm = null;
            const report = navigationReport(url, e.formData, form, methodOf(form));
            report.click = clicked();
            const answer = send('navigate', report);
            if ((answer === 'cancel' || !loadable.test(url)) && e.cancelable)
                e.preventDefault();
        });
    }

    // The top page's navigate event does not hear of a navigation that a
    // frame of another origin starts, and the engine drops one to an address
    // it cannot load without a word: a frame's link or form aimed at the top
    // page with such an address is reported here, as the frame's.
    const topLoadable = /^(https?:|about:blank([?#]|$))/i;
    function aimsAtTop(target) {
        const name = (target || '').toLowerCase();
        return name === '_top' || (name === '_parent' && window.parent === window.top);
    }
    function reportTopNavigation(e, report) {
        e.preventDefault();
        report.aim = 'top';
        send('navigate', report);
    }
    if (!topLevel) {
        window.addEventListener('click', e => {
            const link = e.target instanceof Element ? e.target.closest('a[href], area[href]') : null;
            if (e.defaultPrevented || !link)
                return;
            const base = document.querySelector('base[target]');
            if (aimsAtTop(link.getAttribute('target') || (base && base.getAttribute('target'))) && !topLoadable.test(link.href))
                reportTopNavigation(e, navigationReport(link.href));
        });
        window.addEventListener('submit', e => {
            const form = e.target, submitter = e.submitter;
            if (e.defaultPrevented || !(form instanceof HTMLFormElement))
                return;
            const target = (submitter && submitter.getAttribute('formtarget')) || form.getAttribute('target');
            const action = (submitter && submitter.hasAttribute('formaction')) ? submitter.formAction : form.action;
            if (!aimsAtTop(target) || topLoadable.test(action))
                return;
            const data = new FormData(form);
            if (submitter && submitter.name)
                data.append(submitter.name, submitter.value);
            const method = (submitter && submitter.getAttribute('formmethod') || methodOf(form)).toUpperCase();
            reportTopNavigation(e, navigationReport(action, data, form, method));
        });
    }

    // The top page's document is in once its server has begun to answer.
    send('committed', { url: location.href });
    if (!topLevel)
        window.addEventListener('load', () => send('loaded', { url: location.href }));
})();
