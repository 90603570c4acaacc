// Runs before the game's main (emcc --pre-js): the persisted settings folder and the page's host object.
//
// /persist is IndexedDB through emscripten's IDBFS: read back into memory before main runs, written back by
// Module.ricochetPersist() (the game asks after each frame that committed a setting), one write at a time.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('ricochet-persist');
  FS.syncfs(true, function (err) {
    if (err) console.error('ricochet: the saved settings could not be read: ' + err);
    removeRunDependency('ricochet-persist');
  });
});

(function () {
  var writing = false, again = false;
  Module['ricochetPersisted'] = 0;  // writes finished, for tests and the page
  Module['ricochetPersistBusy'] = function () { return writing || again; };
  Module['ricochetPersist'] = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.error('ricochet: the settings could not be saved: ' + err);
      else Module['ricochetPersisted']++;
      if (again) { again = false; Module['ricochetPersist'](); }
    });
  };
})();

// The host: one function per method of the host contract (handed over by the game as it connects), each
// logged to the page's console (Module.ricochetConsole, when the page has one) and answered as the contract
// says. A rewarded video ("ShowVideo") asks the person at the page to watch or skip it; the page's
// Module.ricochetVideoAnswer, when set, answers instead (true: watched). Service queries answer with the
// page's values (Module.ricochetServices).
Module['ricochetServices'] = Module['ricochetServices'] || { SetEmail: '2865497131', SetMoreGame: '1', SetPolicy: '1' };
Module['ricochetHostCalls'] = [];
Module['ricochetReply'] = function (object, method, value) {
  var inbox = Module['ricochetInbox'];
  if (!inbox) return;
  Module.ccall('ricochet_host_reply', null, ['number', 'string', 'string', 'string'], [inbox, object, method, value]);
  if (Module['ricochetConsole']) Module['ricochetConsole']('  ← ' + object + '.' + method + '(' + value + ')');
};
Module['ricochetHostContract'] = function (contract) {
  var host = {};
  contract.forEach(function (spec) {
    host[spec.name] = function () {
      var args = Array.prototype.slice.call(arguments);
      var fill = function (pattern) {
        return pattern.replace(/\$([1-3])/g, function (_, n) { return args[n - 1] !== undefined ? args[n - 1] : ''; });
      };
      Module['ricochetHostCalls'].push({ method: spec.name, args: args });
      if (Module['ricochetConsole']) Module['ricochetConsole'](spec.name + '(' + args.join(', ') + ')  ' + spec.does);
      if (!spec.replyObject) return;
      var reply = function () {
        var value = Module['ricochetServices'].hasOwnProperty(spec.name) ? Module['ricochetServices'][spec.name]
                                                                            : fill(spec.replyValue);
        Module['ricochetReply'](fill(spec.replyObject), fill(spec.replyMethod), value);
      };
      if (spec.name === 'ShowVideo') {
        var answer = Module['ricochetVideoAnswer'];
        if (answer) { if (answer(args)) setTimeout(reply, 0); return; }
        if (Module['ricochetAskVideo']) { Module['ricochetAskVideo'](reply); return; }
        return;  // nobody to watch it: skipped
      }
      setTimeout(reply, 0);
    };
  });
  Module['ricochetHost'] = host;
};
