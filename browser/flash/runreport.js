// Runs in the program's own script world in every frame: tells the program
// once the player has played Flash content in this document, so that the
// site joins the player's sites. The address carries this run's token, which
// the page's world never sees; the program takes the site from the request.
(function () {
    'use strict';
    const report = '@REPORT@';
    // The player's elements, numbered when a page took the plain name first.
    const playerElement = /^ruffle-(player|embed|object)(-\d+)?$/;

    // The player raises this on its element once it has read a movie and
    // starts it. One listener on the window hears it for the whole document,
    // so pages without Flash pay for nothing more.
    function handlePlayed(event) {
        if (!playerElement.test(event.target.localName || ''))
            return;
        window.removeEventListener('loadedmetadata', handlePlayed, true);
        const request = new XMLHttpRequest();
        request.open('GET', report);
        request.send();
    }
    window.addEventListener('loadedmetadata', handlePlayed, true);
})();
