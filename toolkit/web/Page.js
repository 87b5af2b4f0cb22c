// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The page's side of the web back end (an Emscripten library): one <canvas> per form, the
// message as a <dialog>, the hint, and the queue of the page's events that the program's loop
// waits on. Page handlers only queue; the program does everything else in its own turn.
'use strict';

var LibraryLampenring = {
  $LR__postset: 'LR.init();',
  $LR__deps: ['emscripten_force_exit'],
  $LR: {
    queue: [],
    waiter: null,
    timer: 0,
    windows: {},
    // The device's pixels to one of the game's (the program's scale).
    pictureScale: 1,
    buttons: 0,
    captured: 0,
    message: null,
    measure: null,
    // The message's close button as a reader says it, in the game's language.
    closeLabel: '',

    init: function() {
      // The buttons held, wherever the pointer is: also while a message has the page.
      var track = function(e) { LR.buttons = (e.buttons & 31) << 3; };
      ['pointerdown', 'pointerup', 'pointermove', 'pointercancel'].forEach(function(type) {
        window.addEventListener(type, track, true);
      });
      // Keys on no element while a reader's caret holds a window's (LR.kept) are that window's.
      document.addEventListener('keydown', function(e) {
        var w = LR.windows[LR.kept];
        var on = document.activeElement;
        if (w && (!on || on === document.body)) LR.key(w, e);
      });
      // The viewport's size, and its device pixel ratio (the browser's zoom, another screen): the
      // program lays the game out again.
      var relayout = function() { LR.push([{{{ PageEvent.Layout }}}, 0, 0, 0, 0, 0, 0, 0]); };
      window.addEventListener('resize', relayout);
      var watchRatio = function() {
        var query = window.matchMedia('(resolution: ' + LR.ratio() + 'dppx)');
        var changed = function() {
          query.removeEventListener('change', changed);
          watchRatio();
          relayout();
        };
        query.addEventListener('change', changed);
      };
      if (window.matchMedia) watchRatio();
      // main goes to sleep at its first wait, and the page takes its return from there for the
      // end; the program's real end is when main returns after all.
      Module['postRun'] = [].concat(Module['postRun'] || [], [function() {
        if (!Asyncify.currData) return;
        Asyncify.whenDone().then(function(status) {
          try {
            _emscripten_force_exit(status);
          } catch (e) {
            if (!(e instanceof ExitStatus)) throw e;
          }
        });
      }]);
    },
    // An event: [kind (PageEvent, of PageEvents.def), window, button, buttons, x, y, modifiers,
    // serial], as WebBackend.h's Event reads it.
    push: function(event) {
      LR.queue.push(event);
      if (LR.waiter) {
        var wake = LR.waiter;
        LR.waiter = null;
        wake();
      }
    },
    ratio: function() { return window.devicePixelRatio || 1; },
    // CSS pixels to one of the game's.
    scale: function() { return LR.pictureScale / LR.ratio(); },
    modifiers: function(e) { return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0); },
    // The page's button as the toolkit's (mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2).
    button: function(b) { return [0, 2, 1, 3, 4][Math.min(Math.max(b, 0), 4)]; },
    // The canvas on the page: each of its pixels one of the device's, at a whole device pixel,
    // so that nothing is stretched or blurred.
    place: function(w) {
      var ratio = LR.ratio();
      var style = w.canvas.style;
      style.left = (w.px / ratio) + 'px';
      style.top = (w.py / ratio) + 'px';
      style.width = (w.pw / ratio) + 'px';
      style.height = (w.ph / ratio) + 'px';
      LR.follow(w);
      if (!w.shape) {
        style.clipPath = '';
        return;
      }
      // Exact to the pixel: what the clip path leaves out is neither drawn nor hit, and a click
      // there reaches what lies below.
      var path = '';
      for (var i = 0; i < w.shape.length; i += 4) {
        var l = w.shape[i] / ratio, t = w.shape[i + 1] / ratio;
        var r = w.shape[i + 2] / ratio, b = w.shape[i + 3] / ratio;
        path += 'M' + l + ' ' + t + 'H' + r + 'V' + b + 'H' + l + 'Z';
      }
      style.clipPath = path ? "path('" + path + "')" : 'inset(50%)';
    },
    // The window's reader items lie where the window is, so that what a reader shows of them (a
    // magnifier, a highlight) is the disc.
    follow: function(w) {
      w.box.style.left = w.canvas.style.left;
      w.box.style.top = w.canvas.style.top;
    },
    // The window has the keyboard while its canvas or one of its reader items has it.
    holds: function(w, e) { return !!e && (e === w.canvas || w.box.contains(e)); },
    // The window whose keys a reader's caret holds while no element has the page's focus.
    kept: 0,
    // A key on the window's canvas or one of its elements.
    key: function(w, e) {
      var key = {Tab: 1, Enter: 2, Escape: 3, ' ': 4, ArrowLeft: 5, ArrowUp: 6, ArrowRight: 7,
                 ArrowDown: 8, F6: 9}[e.key] || 0;
      if (!key) return;
      // The keys the game takes are its own, not the page's (scrolling, leaving the canvas).
      e.preventDefault();
      LR.push([{{{ PageEvent.Key }}}, w.id, key, e.repeat ? 1 : 0, 0, 0, LR.modifiers(e), 0]);
    },
    // The game pixel of the window's client under the pointer.
    at: function(w, e) {
      var r = w.canvas.getBoundingClientRect();
      var s = LR.scale();
      return [Math.floor((e.clientX - r.left) / s), Math.floor((e.clientY - r.top) / s)];
    },
    pointer: function(w, kind, e) {
      var p = LR.at(w, e);
      LR.push([kind, w.id, LR.button(e.button), (e.buttons & 31) << 3, p[0], p[1],
               LR.modifiers(e), 0]);
    },
    listen: function(w) {
      var c = w.canvas;
      c.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        // Held, the pointer stays with this canvas wherever it goes, until the last button is
        // up: fast drags and releases outside it are not lost.
        try { c.setPointerCapture(e.pointerId); } catch (ignored) {}
        LR.captured = w.id;
        // The keyboard comes with the press, as to a window that is clicked; within the window
        // it stays on the reader's element of the focused control.
        if (!LR.holds(w, document.activeElement)) c.focus({preventScroll: true});
        LR.pointer(w, {{{ PageEvent.Press }}}, e);
      });
      c.addEventListener('pointermove', function(e) {
        if (e.button >= 0) {
          // Another button pressed or let go while one is held: the page tells it as a move.
          LR.pointer(w, (e.buttons & (1 << [0, 2, 1, 3, 4][Math.min(e.button, 4)]))
                            ? {{{ PageEvent.Press }}} : {{{ PageEvent.Release }}}, e);
          return;
        }
        LR.pointer(w, {{{ PageEvent.Move }}}, e);
      });
      c.addEventListener('pointerup', function(e) {
        e.preventDefault();
        if (e.buttons === 0) LR.captured = 0;
        LR.pointer(w, {{{ PageEvent.Release }}}, e);
      });
      c.addEventListener('pointercancel', function(e) {
        LR.captured = 0;
        LR.pointer(w, {{{ PageEvent.Release }}}, e);
      });
      c.addEventListener('lostpointercapture', function() {
        if (LR.captured === w.id) LR.captured = 0;
      });
      c.addEventListener('pointerleave', function() {
        if (LR.captured !== w.id) LR.push([{{{ PageEvent.Leave }}}, w.id, 0, 0, 0, 0, 0, 0]);
      });
      // The keys on the canvas and on its reader items alike are the window's; a move of the
      // focus between them is no change.
      [c, w.box].forEach(function(target) {
        target.addEventListener('keydown', function(e) { LR.key(w, e); });
        target.addEventListener('focusin', function(e) {
          if (e.target !== c && e.target !== w.focused) {
            // A reader put the focus on another control than the game's: the game's focus is
            // what the keys act on, so the page's goes back to it.
            (w.focused || c).focus({preventScroll: true});
          }
          // The window a reader's caret held loses the keyboard only now, to this one.
          var kept = LR.kept === w.id;
          if (LR.kept && !kept) LR.push([{{{ PageEvent.Focus }}}, LR.kept, 0, 0, 0, 0, 0, 0]);
          LR.kept = 0;
          if (!kept && !LR.holds(w, e.relatedTarget)) LR.push([{{{ PageEvent.Focus }}}, w.id, 1, 0, 0, 0, 0, 0]);
        });
        target.addEventListener('focusout', function(e) {
          if (LR.holds(w, e.relatedTarget)) return;
          // A reader's caret put on the discs' items (browse mode reading them) takes the
          // page's focus off every element: the keys stay with this window, as if it had them.
          var caret = document.getSelection();
          var at = !e.relatedTarget && caret && caret.anchorNode;
          if (at && (at.nodeType === 1 ? at : at.parentElement).closest('.lampenring-reader')) {
            LR.kept = w.id;
            return;
          }
          LR.push([{{{ PageEvent.Focus }}}, w.id, 0, 0, 0, 0, 0, 0]);
        });
      });
      // The page's own meanings of the buttons (a menu, scrolling, going back) are not the game's.
      ['contextmenu', 'mousedown', 'mouseup', 'auxclick', 'dragstart', 'selectstart']
          .forEach(function(type) { c.addEventListener(type, function(e) { e.preventDefault(); }); });
    },
    // The form as a screen reader finds it: the canvas a group under the window's name, which
    // owns an element for each of the form's reader items: a lamp a toggle button whose pressed
    // state is its light, one only shown the same but disabled, a button, a paragraph of text.
    // They lie in a box of their own beside the canvas, each a line of its own, never drawn and
    // never hit: inside the canvas (its fallback content) they would have no layout, and a
    // reader's browse mode would find them all on one line at no place.
    reader: function(w, name, lines) {
      var c = w.canvas;
      c.setAttribute('aria-label', name);
      // An element that goes takes no keyboard with it: the canvas has it first.
      var drop = function(e) {
        if (e.contains(document.activeElement)) c.focus({preventScroll: true});
        e.remove();
      };
      var kept = {};
      var focused = null;
      lines.forEach(function(line, index) {
        var f = line.split('\t');
        var key = f[0], role = f[1], pressed = f[2] === '1', label = f[4];
        var e = w.items[key];
        if (!e || e.dataset.role !== role) {
          if (e) drop(e);
          // Not a <button>, which anything could focus: only the control with the game's focus
          // takes the page's (below), so a reader that reads the others (browse mode's lines,
          // its buttons) leaves the keys where the game has them, and has no focus taken back.
          e = document.createElement(role === 'text' ? 'p' : 'div');
          e.dataset.role = role;
          e.id = 'lampenring-item-' + w.id + '-' + key;
          if (role !== 'text') {
            e.setAttribute('role', 'button');
            if (role === 'indicator') e.setAttribute('aria-disabled', 'true');
            // A reader's press (its default action is a click): as Space on the control.
            if (role !== 'indicator') {
              e.addEventListener('click', function(event) {
                event.preventDefault();
                LR.push([{{{ PageEvent.ReaderPress }}}, w.id, Number(key), 0, 0, 0, 0, 0]);
              });
            }
          }
          w.items[key] = e;
        }
        if (e.textContent !== label) e.textContent = label;
        if (role === 'toggle' || role === 'indicator') {
          e.setAttribute('aria-pressed', pressed ? 'true' : 'false');
        }
        if (w.box.children[index] !== e) w.box.insertBefore(e, w.box.children[index] || null);
        kept[key] = true;
        if (f[3] === '1') {
          focused = e;
          // Out of the page's tab order: the game's own keys move its focus.
          e.tabIndex = -1;
        }
      });
      for (var key in w.items) {
        if (kept[key]) continue;
        drop(w.items[key]);
        delete w.items[key];
      }
      w.focused = focused;
      // The group's items in the game's order, for a reader.
      var owned = Array.prototype.map.call(w.box.children, function(e) { return e.id; }).join(' ');
      if (c.getAttribute('aria-owns') !== owned) c.setAttribute('aria-owns', owned);
      // The page's focus follows the game's, so that a reader says where the keys are.
      if (LR.holds(w, document.activeElement) || LR.kept === w.id) {
        var target = focused || c;
        if (document.activeElement !== target) target.focus({preventScroll: true});
      }
      // Only once the focus has gone on: an element that has it and can no longer take it would
      // leave the page without it. While no control has the game's focus (a message has the
      // game), the last one keeps its place, where the message gives the keyboard back.
      for (var other in w.items) {
        if (focused && w.items[other] !== focused) w.items[other].removeAttribute('tabindex');
      }
    },
    context: function() {
      if (!LR.measure) LR.measure = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
      return LR.measure;
    },
  },

  lr_wait__deps: ['$LR'],
  lr_wait: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (LR.queue.length) {
        setTimeout(wakeUp, 0);
        return;
      }
      LR.waiter = wakeUp;
    });
  },
  lr_sleep__deps: ['$LR'],
  lr_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) { setTimeout(wakeUp, ms); });
  },
  lr_next_event__deps: ['$LR'],
  lr_next_event: function(out) {
    if (!LR.queue.length) return 0;
    HEAP32.set(LR.queue.shift(), out >> 2);
    return 1;
  },
  lr_wake__deps: ['$LR'],
  lr_wake: function(ms) {
    if (LR.timer) clearTimeout(LR.timer);
    LR.timer = 0;
    if (ms < 0) return;
    LR.timer = setTimeout(function() {
      LR.timer = 0;
      LR.push([{{{ PageEvent.Wake }}}, 0, 0, 0, 0, 0, 0, 0]);
    }, ms);
  },
  lr_now: function() { return performance.now(); },
  lr_viewport__deps: ['$LR'],
  lr_viewport: function(size, ratio) {
    var root = document.documentElement;
    HEAP32[size >> 2] = root.clientWidth;
    HEAP32[(size >> 2) + 1] = root.clientHeight;
    HEAPF64[ratio >> 3] = LR.ratio();
  },
  lr_set_scale__deps: ['$LR'],
  lr_set_scale: function(scale) { LR.pictureScale = scale; },
  lr_buttons__deps: ['$LR'],
  lr_buttons: function() { return LR.buttons; },

  lr_window_new__deps: ['$LR'],
  lr_window_new: function(id) {
    var c = document.createElement('canvas');
    c.className = 'lampenring-form';
    c.width = 0;
    c.height = 0;
    c.hidden = true;
    c.setAttribute('role', 'group');
    c.tabIndex = 0;
    // Its reader items' box (LR.reader).
    var box = document.createElement('div');
    box.className = 'lampenring-reader';
    box.hidden = true;
    // Its client in the game's pixels (w, h); its canvas's place and size in the device's.
    var w = {id: id, canvas: c, context: c.getContext('2d'), w: 0, h: 0, px: 0, py: 0, pw: 0,
             ph: 0, shape: null, items: {}, focused: null, box: box};
    LR.windows[id] = w;
    LR.listen(w);
    document.body.appendChild(c);
    document.body.appendChild(box);
  },
  lr_window_delete__deps: ['$LR'],
  lr_window_delete: function(id) {
    var w = LR.windows[id];
    if (!w) return;
    w.canvas.remove();
    w.box.remove();
    delete LR.windows[id];
  },
  lr_window_size__deps: ['$LR'],
  lr_window_size: function(id, width, height, pictureWidth, pictureHeight) {
    var w = LR.windows[id];
    w.w = width;
    w.h = height;
    w.pw = pictureWidth;
    w.ph = pictureHeight;
    w.canvas.width = pictureWidth;
    w.canvas.height = pictureHeight;
    LR.place(w);
  },
  lr_window_move__deps: ['$LR'],
  lr_window_move: function(id, x, y) {
    var w = LR.windows[id];
    w.px = x;
    w.py = y;
    var ratio = LR.ratio();
    w.canvas.style.left = (x / ratio) + 'px';
    w.canvas.style.top = (y / ratio) + 'px';
    LR.follow(w);
  },
  lr_window_visible__deps: ['$LR'],
  lr_window_visible: function(id, visible) {
    var c = LR.windows[id].canvas;
    c.hidden = !visible;
    LR.windows[id].box.hidden = !visible;
    // The first window shown has the keyboard; one shown later leaves it where it is.
    // A reader's caret that holds another window's keys (LR.kept) leaves them there, too.
    var none = !document.activeElement || document.activeElement === document.body;
    if (visible && none && !LR.kept) {
      c.focus({preventScroll: true});
    }
  },
  lr_window_focus__deps: ['$LR'],
  lr_window_focus: function(id) {
    // The page's focus goes with the keys, to the element of the control that has them, and a
    // reader's with it.
    var w = LR.windows[id];
    if (w && !w.canvas.hidden) (w.focused || w.canvas).focus({preventScroll: true});
  },
  lr_news__deps: ['$LR'],
  lr_news: function(text) {
    // A polite live region beside the discs: a reader says what is put into it when it has
    // finished what it is saying. A new paragraph each time, so that the same words told again
    // are told again.
    var news = document.getElementById('lampenring-news');
    if (!news) {
      news = document.createElement('div');
      news.id = 'lampenring-news';
      news.setAttribute('role', 'status');
      news.setAttribute('aria-live', 'polite');
      news.setAttribute('aria-atomic', 'true');
      document.body.appendChild(news);
    }
    var line = document.createElement('p');
    line.textContent = UTF8ToString(text);
    news.replaceChildren(line);
  },
  lr_window_layer__deps: ['$LR'],
  lr_window_layer: function(id, layer) { LR.windows[id].canvas.style.zIndex = String(layer); },
  lr_window_cursor__deps: ['$LR'],
  lr_window_cursor: function(id, css) { LR.windows[id].canvas.style.cursor = UTF8ToString(css); },
  lr_window_label__deps: ['$LR'],
  lr_window_label: function(id, text) { LR.windows[id].canvas.setAttribute('aria-label', UTF8ToString(text)); },
  lr_window_put__deps: ['$LR'],
  lr_window_put: function(id, rgba, x, y, width, height) {
    var w = LR.windows[id];
    if (!w || w.pw <= 0 || w.ph <= 0) return;
    var data = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w.pw * w.ph * 4), w.pw,
                             w.ph);
    w.context.putImageData(data, 0, 0, x, y, width, height);
  },
  lr_window_shape__deps: ['$LR'],
  lr_window_shape: function(id, rects, count) {
    var w = LR.windows[id];
    w.shape = count < 0 ? null : Array.prototype.slice.call(HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count));
    LR.place(w);
  },
  lr_title: function(text) { document.title = UTF8ToString(text); },
  lr_window_reader__deps: ['$LR'],
  lr_window_reader: function(id, name, description, items) {
    var w = LR.windows[id];
    if (!w) return;
    // What the window says (the board's task), for a reader that reads a group's description.
    var said = UTF8ToString(description);
    if (said) {
      w.canvas.setAttribute('aria-description', said);
    } else {
      w.canvas.removeAttribute('aria-description');
    }
    LR.reader(w, UTF8ToString(name), UTF8ToString(items).split('\n').filter(function(line) {
      return line.length > 0;
    }));
  },

  lr_text_extent__deps: ['$LR'],
  lr_text_extent: function(font, text, extent) {
    var context = LR.context();
    context.font = UTF8ToString(font);
    var metrics = context.measureText(UTF8ToString(text));
    HEAP32[extent >> 2] = Math.round(metrics.width);
    HEAP32[(extent >> 2) + 1] = Math.round(metrics.fontBoundingBoxAscent) + Math.round(metrics.fontBoundingBoxDescent);
    HEAP32[(extent >> 2) + 2] = Math.round(metrics.fontBoundingBoxAscent);
  },
  lr_text_mask__deps: ['$LR'],
  lr_text_mask: function(font, text, pad, mask, capacity, extent) {
    var context = LR.context();
    var css = UTF8ToString(font);
    var words = UTF8ToString(text);
    context.font = css;
    var metrics = context.measureText(words);
    var ascent = Math.round(metrics.fontBoundingBoxAscent);
    var advance = Math.round(metrics.width);
    var height = ascent + Math.round(metrics.fontBoundingBoxDescent);
    HEAP32[extent >> 2] = advance;
    HEAP32[(extent >> 2) + 1] = height;
    HEAP32[(extent >> 2) + 2] = ascent;
    var width = advance + 2 * pad;
    if (width <= 0 || height <= 0) return 1;
    if (width * height > capacity) return 0;
    var canvas = context.canvas;
    if (canvas.width < width || canvas.height < height) {
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, height);
      // A canvas that changes its size forgets its state.
      context.font = css;
    }
    context.clearRect(0, 0, width, height);
    context.textBaseline = 'alphabetic';
    context.fillStyle = '#000';
    context.fillText(words, pad, ascent);
    var pixels = context.getImageData(0, 0, width, height).data;
    // Canvas text is always smoothed: a pixel at least half covered is the text's, any other is
    // not, and the text keeps two colours as the other platforms draw it.
    for (var i = 0, n = width * height; i < n; ++i) HEAPU8[mask + i] = pixels[4 * i + 3] >= 128 ? 1 : 0;
    return 1;
  },

  lr_hint_show__deps: ['$LR'],
  lr_hint_show: function(text, size) {
    var hint = document.getElementById('lampenring-hint');
    if (!hint) {
      hint = document.createElement('div');
      hint.id = 'lampenring-hint';
      hint.setAttribute('role', 'tooltip');
      document.body.appendChild(hint);
    }
    hint.textContent = UTF8ToString(text);
    hint.hidden = false;
    var r = hint.getBoundingClientRect();
    var s = LR.scale();
    HEAP32[size >> 2] = Math.ceil(r.width / s);
    HEAP32[(size >> 2) + 1] = Math.ceil(r.height / s);
  },
  lr_hint_move__deps: ['$LR'],
  lr_hint_move: function(x, y) {
    var hint = document.getElementById('lampenring-hint');
    var s = LR.scale();
    hint.style.left = (x * s) + 'px';
    hint.style.top = (y * s) + 'px';
  },
  lr_hint_hide: function() {
    var hint = document.getElementById('lampenring-hint');
    if (hint) hint.hidden = true;
  },

  lr_message_open__deps: ['$LR'],
  lr_message_open: function(serial, title, text, icon, buttons, defaultButton, escapeButton) {
    var dialog = document.createElement('dialog');
    dialog.className = 'lampenring-message';
    var head = document.createElement('header');
    var name = document.createElement('h1');
    name.textContent = UTF8ToString(title);
    name.id = 'lampenring-message-title-' + serial;
    dialog.setAttribute('aria-labelledby', name.id);
    // A message box: a reader says its title and its words the moment it opens.
    dialog.setAttribute('role', 'dialog');
    var close = document.createElement('button');
    close.type = 'button';
    close.className = 'lampenring-close';
    close.setAttribute('aria-label', LR.closeLabel);
    close.textContent = '\u00d7';
    head.appendChild(name);
    head.appendChild(close);
    var body = document.createElement('div');
    body.className = 'lampenring-body';
    if (icon) {
      var mark = document.createElement('span');
      mark.className = 'lampenring-icon lampenring-icon-' + icon;
      mark.setAttribute('aria-hidden', 'true');
      mark.textContent = icon === 1 ? 'i' : '!';
      body.appendChild(mark);
    }
    var words = document.createElement('p');
    words.textContent = UTF8ToString(text);
    words.id = 'lampenring-message-text-' + serial;
    dialog.setAttribute('aria-describedby', words.id);
    body.appendChild(words);
    var row = document.createElement('footer');
    var captions = UTF8ToString(buttons).split('\n');
    // What had the keyboard gets it back once the message goes, as the browsers that do it of
    // themselves do (WebKit leaves it nowhere, and the keys would reach no disc). WebKit lets
    // the page below take the keyboard again only once it has looked at the page's layout anew.
    var before = document.activeElement;
    var done = function(result) {
      if (!dialog.open) return;
      dialog.close();
      dialog.remove();
      if (before && before.isConnected && !document.querySelector('dialog[open]') &&
          (!document.activeElement || document.activeElement === document.body)) {
        document.body.getBoundingClientRect();
        before.focus({preventScroll: true});
      }
      if (LR.message === dialog) LR.message = null;
      LR.push([{{{ PageEvent.MessageClosed }}}, 0, result, 0, 0, 0, 0, serial]);
    };
    captions.forEach(function(caption, index) {
      var b = document.createElement('button');
      b.type = 'button';
      // "&Ja": the letter after the ampersand is the key's, not a character of the caption.
      b.textContent = caption.replace(/&(.)/g, '$1');
      b.addEventListener('click', function() { done(index); });
      if (index === defaultButton) b.autofocus = true;
      row.appendChild(b);
    });
    close.addEventListener('click', function() { done(escapeButton); });
    dialog.addEventListener('keydown', function(e) {
      if (e.key === 'Escape') {
        e.preventDefault();
        if (escapeButton >= 0) done(escapeButton);
      } else if (e.key === 'Enter') {
        e.preventDefault();
        var focused = document.activeElement;
        var index = Array.prototype.indexOf.call(row.children, focused);
        done(index >= 0 ? index : defaultButton);
      }
    });
    // Escape's own closing goes through the keys above; the page's close of it, too.
    dialog.addEventListener('cancel', function(e) { e.preventDefault(); });
    dialog.appendChild(head);
    dialog.appendChild(body);
    dialog.appendChild(row);
    dialog.dataset.serial = String(serial);
    document.body.appendChild(dialog);
    dialog.showModal();
    LR.message = dialog;
    var first = row.children[Math.max(0, Math.min(defaultButton, row.children.length - 1))];
    if (first) first.focus();
  },
  lr_message_size__deps: ['$LR'],
  lr_message_size: function(size) {
    var r = LR.message ? LR.message.getBoundingClientRect() : {width: 0, height: 0};
    var s = LR.scale();
    HEAP32[size >> 2] = Math.ceil(r.width / s);
    HEAP32[(size >> 2) + 1] = Math.ceil(r.height / s);
  },
  lr_message_move__deps: ['$LR'],
  lr_message_move: function(x, y) {
    if (!LR.message) return;
    var s = LR.scale();
    LR.message.style.left = (x * s) + 'px';
    LR.message.style.top = (y * s) + 'px';
  },
  lr_message_close__deps: ['$LR'],
  lr_message_close: function(serial) {
    var dialog = document.querySelector('dialog.lampenring-message[data-serial="' + serial + '"]');
    if (dialog) {
      dialog.close();
      dialog.remove();
    }
  },
  lr_log: function(text, error) {
    (error ? console.error : console.log)(UTF8ToString(text));
  },
  lr_languages: function(names, size) {
    // ?lang=xx stands for the browser's own choice, whatever that is.
    var asked = new URLSearchParams(location.search).get('lang');
    var wanted = asked ? [asked] : (navigator.languages && navigator.languages.length
                                        ? navigator.languages : [navigator.language || '']);
    var text = wanted.join('\n');
    if (lengthBytesUTF8(text) + 1 > size) return 0;
    stringToUTF8(text, names, size);
    return 1;
  },
  lr_page_language__deps: ['$LR'],
  lr_page_language: function(language, close, ended, again) {
    document.documentElement.lang = UTF8ToString(language);
    LR.closeLabel = UTF8ToString(close);
    var section = document.getElementById('lampenring-ended');
    if (section) {
      var words = section.querySelector('p');
      if (words) words.textContent = UTF8ToString(ended);
      var button = document.getElementById('lampenring-again');
      if (button) button.textContent = UTF8ToString(again);
    }
  },
};

mergeInto(LibraryManager.library, LibraryLampenring);
