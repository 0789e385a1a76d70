// Runs in the program's own script world in every frame: tells the program
// once the player has played Flash content in this document, so that the
// site joins the player's sites. The address carries this run's token, which
// the page's world never sees; the program takes the site from the request.
(function () {
    'use strict';
    const report = '@REPORT@';
    // The player's elements, numbered when a page took the plain name first.
    const playerElement = /^ruffle-(player|embed|object)(-\d+)?$/;

    // What the player keeps in its element's properties (its readyState) is
    // the page's world's; here the element is a plain one. What the player
    // did to it shows in the document: it made the element its custom
    // element (a page's own element of the name is not one) and draws the
    // movie into a canvas in its shadow tree once it has started on one.
    function playerStarted(element) {
        if (!playerElement.test(element.localName || '') || !element.matches(':defined'))
            return false;
        const tree = element.shadowRoot;
        return !!tree && !!tree.querySelector('#container > canvas');
    }

    // The player raises this on its element once it has read a movie. It is
    // a script's event like any the page raises, so it counts only where the
    // player has started. One listener on the window hears it for the whole
    // document, so pages without Flash pay for nothing more.
    function handlePlayed(event) {
        if (!(event.target instanceof Element) || !playerStarted(event.target))
            return;
        window.removeEventListener('loadedmetadata', handlePlayed, true);
        const request = new XMLHttpRequest();
        request.open('GET', report);
        request.send();
    }
    window.addEventListener('loadedmetadata', handlePlayed, true);
})();
