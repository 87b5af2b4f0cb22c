// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A test program as a page: its arguments and environment from the address's query (each a
// parameter "arg", each variable a parameter "env" as NAME=VALUE), its exit code where the
// runner (web_run) reads it.
'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};
Module.arguments = new URLSearchParams(location.search).getAll('arg');
Module.preRun = (Module.preRun || []).concat([function() {
  if (typeof ENV === 'undefined') return;
  new URLSearchParams(location.search).getAll('env').forEach(function(pair) {
    var at = pair.indexOf('=');
    if (at > 0) ENV[pair.substring(0, at)] = pair.substring(at + 1);
  });
}]);
Module.onExit = function(status) { window.lampenringExit = status; };
Module.onAbort = function(what) {
  console.error('aborted: ' + what);
  window.lampenringExit = 134;
};
