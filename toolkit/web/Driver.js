// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The test driver's side in the page (an Emscripten library, linked into test programs only):
// pointer events made as the browser makes them and dispatched where the browser would (the
// element at the point as its hit test finds it, clip paths and all; the canvas holding the
// pointer while a button is held), what the canvases and the <dialog> show, read back.
'use strict';

var LibraryLampenringDriver = {
  $LRD: {
    over: null,
    held: 0,  // the page's buttons mask
    bit: function(b) { return [1, 4, 2, 8, 16][Math.min(b, 4)]; },
    modifiers: function(m) { return {shiftKey: !!(m & 1), altKey: !!(m & 2), ctrlKey: !!(m & 4)}; },
    fire: function(target, type, x, y, button, modifiers) {
      var init = Object.assign({
        bubbles: type !== 'pointerleave' && type !== 'pointerenter',
        cancelable: true, composed: true, clientX: x, clientY: y, screenX: x, screenY: y,
        button: button, buttons: LRD.held, pointerId: 1, pointerType: 'mouse', isPrimary: true,
        width: 1, height: 1, pressure: LRD.held ? 0.5 : 0, view: window,
      }, LRD.modifiers(modifiers));
      target.dispatchEvent(new PointerEvent(type, init));
    },
  },

  // kind: 1 press, 2 release, 3 move; x, y in the game's pixels of the viewport; button as the
  // toolkit's driver names it (0 left, 1 right, 2 middle, 3 back, 4 forward, 5 a further one).
  lr_driver_mouse__deps: ['$LR', '$LRD'],
  lr_driver_mouse: function(kind, gx, gy, button, modifiers) {
    var s = LR.scale();
    var x = (gx + 0.5) * s, y = (gy + 0.5) * s;
    var captured = LR.captured && LR.windows[LR.captured] ? LR.windows[LR.captured].canvas : null;
    var hit = document.elementFromPoint(x, y) || document.documentElement;
    if (!captured && hit !== LRD.over) {
      if (LRD.over && LRD.over.isConnected) LRD.fire(LRD.over, 'pointerleave', x, y, -1, modifiers);
      LRD.over = hit;
    }
    var target = captured || hit;
    // The page's numbers: 0 left, 1 middle, 2 right, 3 back, 4 forward; a further button has
    // none of its own and comes as the last of them.
    var page = [0, 2, 1, 3, 4, 4][Math.min(Math.max(button, 0), 5)];
    if (kind === 3) {
      LRD.fire(target, 'pointermove', x, y, -1, modifiers);
      return;
    }
    var before = LRD.held;
    var bit = [1, 4, 2, 8, 16][page];
    LRD.held = kind === 1 ? (before | bit) : (before & ~bit);
    if (kind === 1) {
      LRD.fire(target, before === 0 ? 'pointerdown' : 'pointermove', x, y, page, modifiers);
    } else {
      LRD.fire(target, LRD.held === 0 ? 'pointerup' : 'pointermove', x, y, page, modifiers);
      if (LRD.held === 0) {
        // What the browser does once the last button is up: the capture ends, and the pointer
        // is over what lies under it again.
        if (captured) {
          try { captured.releasePointerCapture(1); } catch (ignored) {}
          if (LR.captured) LR.captured = 0;
          if (hit !== captured) LRD.fire(captured, 'pointerleave', x, y, -1, modifiers);
        }
        LRD.over = hit;
      }
    }
  },
  // A key pressed and let go where the window takes its keys; key as the toolkit's TKey.
  lr_driver_key__deps: ['$LR', '$LRD'],
  lr_driver_key: function(id, key, modifiers) {
    var w = LR.windows[id];
    if (!w) return;
    var name = ['a', 'Tab', 'Enter', 'Escape', ' ', 'ArrowLeft', 'ArrowUp', 'ArrowRight',
                'ArrowDown', 'F6'][key] || 'a';
    var code = {' ': 'Space', 'a': 'KeyA'}[name] || name;
    var init = Object.assign({key: name, code: code, bubbles: true, cancelable: true,
                              composed: true, view: window}, LRD.modifiers(modifiers));
    var target = w.canvas;
    target.dispatchEvent(new KeyboardEvent('keydown', init));
    target.dispatchEvent(new KeyboardEvent('keyup', init));
  },
  lr_driver_canvas_pixels__deps: ['$LR'],
  lr_driver_canvas_pixels: function(id, out) {
    var w = LR.windows[id];
    if (!w || w.pw <= 0 || w.ph <= 0) return 0;
    var data = w.context.getImageData(0, 0, w.pw, w.ph).data;
    HEAPU8.set(data, out);
    return 1;
  },
  lr_driver_shape__deps: ['$LR'],
  lr_driver_shape: function(id) {
    var w = LR.windows[id];
    return w && w.shape ? w.shape.length / 4 : -1;
  },
  lr_driver_shape_rects__deps: ['$LR'],
  lr_driver_shape_rects: function(id, out) {
    var w = LR.windows[id];
    if (w && w.shape) HEAP32.set(w.shape, out >> 2);
  },
  lr_driver_position__deps: ['$LR'],
  lr_driver_position: function(id, out) {
    var w = LR.windows[id];
    var r = w.canvas.getBoundingClientRect();
    var s = LR.scale();
    HEAP32[out >> 2] = Math.round(r.left / s);
    HEAP32[(out >> 2) + 1] = Math.round(r.top / s);
  },
  lr_driver_cursor__deps: ['$LR'],
  lr_driver_cursor: function(id) {
    var css = getComputedStyle(LR.windows[id].canvas).cursor;
    return {pointer: 1, crosshair: 2, text: 3}[css] || 0;
  },
  // The open message as lines: title, text, frame (left top right bottom, game pixels), whether
  // it shows the information icon, its buttons, whether it can be minimised or maximised.
  lr_driver_message__deps: ['$LR'],
  lr_driver_message: function() {
    var wholeText = function(d) {
      var p = d.querySelector('p');
      var r = d.getBoundingClientRect();
      var root = document.documentElement;
      return p.scrollWidth <= p.clientWidth && p.scrollHeight <= p.clientHeight &&
             r.left >= 0 && r.top >= 0 && r.right <= root.clientWidth &&
             r.bottom <= root.clientHeight;
    };
    var d = LR.message;
    if (!d || !d.open) return 0;
    var r = d.getBoundingClientRect();
    var s = LR.scale();
    var lines = [d.querySelector('h1').textContent, d.querySelector('p').textContent,
                 [Math.round(r.left / s), Math.round(r.top / s), Math.round(r.right / s),
                  Math.round(r.bottom / s)].join(' '),
                 d.querySelector('.lampenring-icon-1') ? '1' : '0',
                 String(d.querySelectorAll('footer button').length),
                 // The words: none cut off or scrolled away, the dialog inside the viewport.
                 wholeText(d) ? '1' : '0'];
    return allocateUTF8(lines.join('\n'));
  },
  // 0 Return, 1 Escape, 2 the OK button, 3 the close box: as the player's key or click.
  lr_driver_close_message__deps: ['$LR'],
  lr_driver_close_message: function(how) {
    var d = LR.message;
    if (!d || !d.open) return;
    var key = function(name) {
      var target = d.contains(document.activeElement) ? document.activeElement : d;
      var init = {key: name, code: name, bubbles: true, cancelable: true, composed: true};
      target.dispatchEvent(new KeyboardEvent('keydown', init));
      target.dispatchEvent(new KeyboardEvent('keyup', init));
    };
    if (how === 0) key('Enter');
    else if (how === 1) key('Escape');
    else if (how === 2) d.querySelector('footer button').click();
    else d.querySelector('.lampenring-close').click();
  },
  lr_driver_hint: function() {
    var hint = document.getElementById('lampenring-hint');
    if (!hint || hint.hidden) return 0;
    return allocateUTF8(hint.textContent);
  },
  lr_driver_face_loaded: function(font) {
    return document.fonts && document.fonts.check(UTF8ToString(font)) ? 1 : 0;
  },
};

mergeInto(LibraryManager.library, LibraryLampenringDriver);
