// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Before the game's code: the game does not start where the page's first script
// (lampenring-start.js) found it must not; the wasm and the carried faces load side by side, from
// the host or, opened from a folder, from the folder's copy of them; a start that fails says why
// in the page's notice; once the first disc is there, the loading line goes and the page's worker
// is asked to keep the page for a visit offline; when the game ends, the page says so and offers
// another game.
'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};

(function() {
  var quiet = function() {};
  var page = window.lampenringPage || {stopped: '', notice: quiet, loaded: quiet};
  if (page.stopped) {
    // Ends this script here: nothing of the game runs.
    throw new Error('Lampenring does not start here: ' + page.stopped);
  }
  // This script's own name without ".js": the page's wasm and folder copy are named after it.
  var script = document.currentScript;
  var base = script && script.src ? script.src.replace(/\.js([?#].*)?$/, '') : 'lampenring';
  var fromFolder = location.protocol === 'file:';
  var started = false;

  // A page opened from a folder (file://) may not fetch its own files in every browser
  // (Chromium refuses); the folder holds them once more as a script, which every browser loads.
  var folderCopy = null;
  var folder = function() {
    if (!folderCopy) {
      folderCopy = new Promise(function(resolve, reject) {
        var s = document.createElement('script');
        s.src = base + '-folder.js';
        s.onload = function() {
          if (window.lampenringFolder) resolve(window.lampenringFolder);
          else reject(new Error('the folder copy holds nothing'));
        };
        s.onerror = function() { reject(new Error('the folder copy did not load')); };
        document.head.appendChild(s);
      });
    }
    return folderCopy;
  };
  var bytes = function(text) {
    var raw = atob(text);
    var out = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) out[i] = raw.charCodeAt(i);
    return out;
  };

  // What could not be fetched is the line's or the folder's fault; what could not be compiled
  // or started is the browser's, and a reload would not help.
  var Unloaded = function(why) {
    this.message = why;
  };
  var failed = function(why) {
    console.error('Lampenring could not start: ' + (why && why.message || why));
    if (why instanceof Unloaded) page.notice(fromFolder ? 'notFromFolder' : 'notLoaded');
    else page.notice('cannotRun');
  };
  var fetched = function(url) {
    return fetch(url, {credentials: 'same-origin'}).then(function(response) {
      if (!response.ok) throw new Unloaded(url + ': ' + response.status);
      return response;
    }, function(e) { throw new Unloaded(url + ': ' + e); });
  };
  Module.instantiateWasm = function(imports, receive) {
    var instantiated;
    if (fromFolder) {
      instantiated = folder().then(function(copy) {
        return WebAssembly.instantiate(bytes(copy.wasm), imports);
      }, function(e) { throw new Unloaded(String(e)); });
    } else {
      instantiated = fetched(base + '.wasm').then(function(response) {
        // Compiled while it loads where the host names it wasm, as most do.
        var type = response.headers.get('Content-Type') || '';
        if (typeof WebAssembly.instantiateStreaming === 'function' &&
            type.split(';')[0].trim() === 'application/wasm') {
          return WebAssembly.instantiateStreaming(response, imports);
        }
        return response.arrayBuffer().then(function(b) {
          return WebAssembly.instantiate(b, imports);
        }, function(e) { throw new Unloaded(String(e)); });
      });
    }
    instantiated.then(function(result) { receive(result.instance, result.module); }, failed);
    return {};
  };

  // The labels' faces: the text is measured and drawn in them from the first paint on. Asked
  // for now, while the wasm compiles, not once it has: neither waits for the other. A face that
  // does not come leaves the labels in the system's Arial or its like.
  var faces = null;
  if (fromFolder && typeof FontFace === 'function') {
    faces = folder().then(function(copy) {
      return Promise.all(Object.keys(copy.faces).map(function(weight) {
        var face = new FontFace('Lampenring Sans', bytes(copy.faces[weight]), {weight: weight});
        document.fonts.add(face);
        return face.load();
      }));
    });
  } else if (document.fonts && document.fonts.load) {
    faces = Promise.all([document.fonts.load('bold 13px "Lampenring Sans"'),
                         document.fonts.load('13px "Lampenring Sans"')]);
  }
  if (faces) {
    Module.preRun = (Module.preRun || []).concat([function() {
      addRunDependency('lampenring-fonts');
      var done = function() { removeRunDependency('lampenring-fonts'); };
      faces.then(done, done);
    }]);
  }

  // main's first wait comes after the board's first picture: the game is up.
  Module.postRun = (Module.postRun || []).concat([function() {
    started = true;
    page.loaded();
    keep();
  }]);
  Module.onExit = function() {
    var ended = document.getElementById('lampenring-ended');
    if (!ended) return;
    ended.hidden = false;
    var again = document.getElementById('lampenring-again');
    again.addEventListener('click', function() { location.reload(); });
    again.focus();
  };
  Module.onAbort = function() {
    // Before the game ran, it is the browser that cannot run it; once it ran, a fault of the
    // game's, which another start may not meet.
    page.notice(started ? 'stopped' : 'cannotRun');
  };

  // The page's worker keeps its files for a visit offline; only a page that names its manifest
  // is a site of its own (a test's page is not), and only a host serves a worker.
  var keep = function() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext || fromFolder) return;
    if (!document.querySelector('link[rel="manifest"]')) return;
    var worker = new URL('lampenring-worker.js', base).href;
    navigator.serviceWorker.register(worker, {scope: './', updateViaCache: 'none'})
        .catch(function(e) { console.log('Lampenring plays without a copy offline: ' + e); });
  };
})();
