// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Before the game's code: the page's policy; a browser that cannot run it says so in one
// sentence; the carried faces load beside the wasm, and the game starts once both are there; when
// it ends, the page says so and offers another game.
'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};

(function() {
  // The page's policy, laid down before any of the game's code runs: only the page's own files
  // (and its own wasm compiled) from here on. A <meta> of the policy in the page itself would say
  // the same, but Chromium then fetches none of the files early that the page names.
  var policy = document.createElement('meta');
  policy.httpEquiv = 'Content-Security-Policy';
  policy.content = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
      "font-src 'self'; img-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'";
  document.head.appendChild(policy);
  // One of the page's own sentences in the language the game will speak (the same choice as
  // toolkit/web makes: ?lang=, else the browser's languages), from the catalogues' words that the
  // build puts before this script (page-texts.py); German, the game's own, where none matches.
  var pageText = function(german) {
    var asked = new URLSearchParams(location.search).get('lang');
    var wanted = asked ? [asked] : (navigator.languages || [navigator.language || '']);
    var texts = typeof lampenringPageTexts !== 'undefined' ? lampenringPageTexts : {};
    for (var i = 0; i < wanted.length; ++i) {
      var language = String(wanted[i]).split(/[-_.@]/)[0].toLowerCase();
      if (language === 'de') return german;
      if (texts[language]) return texts[language][german] || german;
    }
    return german;
  };
  var notice = function(text) {
    var p = document.getElementById('lampenring-notice');
    if (!p) return;
    p.textContent = text;
    p.hidden = false;
  };
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    notice(pageText('Lampenring läuft nur in einem Browser mit WebAssembly; dieser Browser kann es nicht.'));
    throw new Error('no WebAssembly');
  }
  // The labels' faces: the text is measured and drawn in them from the first paint on. Asked
  // for now, while the wasm compiles, not once it has: neither waits for the other.
  if (document.fonts && document.fonts.load) {
    var faces = Promise.all([document.fonts.load('bold 13px "Lampenring Sans"'),
                             document.fonts.load('13px "Lampenring Sans"')]);
    Module.preRun = (Module.preRun || []).concat([function() {
      addRunDependency('lampenring-fonts');
      var done = function() { removeRunDependency('lampenring-fonts'); };
      faces.then(done, done);
    }]);
  }
  Module.onExit = function() {
    var ended = document.getElementById('lampenring-ended');
    if (!ended) return;
    ended.hidden = false;
    var again = document.getElementById('lampenring-again');
    again.addEventListener('click', function() { location.reload(); });
    again.focus();
  };
  Module.onAbort = function() {
    notice(pageText('Lampenring ist auf einen Fehler gestoßen und musste anhalten; ein Neuladen der Seite startet es neu.'));
  };
})();
