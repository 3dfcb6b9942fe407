// Runs before main(): the data folder lives in the browser's IndexedDB storage, read back in
// full before the game starts, so the settings store opens what the last visit saved.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/libsdl';  // where SDL keeps per-user data in a browser
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('storage');
  FS.syncfs(true, function (error) {
    if (error) console.warn('carrom: saved data could not be read: ' + error);
    removeRunDependency('storage');
  });

  // One copy at a time; writes during a copy are copied right after it.
  var copying = false, again = false;
  Module.persistFiles = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.warn('carrom: saving data failed: ' + error);
      if (again) { again = false; Module.persistFiles(); }
    });
  };
  Module.filesPersisted = function () { return !copying && !again; };
});
