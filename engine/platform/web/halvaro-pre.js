// The page's side of the game, run before main: where the game finds its files and
// keeps its progress, the first scene from the address (?scene=Level1), sound that
// starts on the first tap, and the frame times the browser tests read.
(function () {
  var saveDir = "/save";  // XDG_DATA_HOME: the stored settings land in /save/halvaro

  Module["arguments"] = Module["arguments"] || [];
  var query = new URLSearchParams(location.search);
  if (query.get("scene")) Module["arguments"].push("--scene", query.get("scene"));

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    ENV["HALVARO_HOME"] = "/halvaro";
    ENV["XDG_DATA_HOME"] = saveDir;
    // The stored progress lives in the browser's IndexedDB; main waits until it is read.
    FS.mkdir(saveDir);
    FS.mount(IDBFS, {}, saveDir);
    addRunDependency("halvaro-saves");
    FS.syncfs(true, function (err) {
      if (err) console.warn("halvaro: stored progress could not be read: " + err);
      removeRunDependency("halvaro-saves");
    });
  });

  // Writes the stored files through to IndexedDB, one sync at a time: a save made
  // while one runs is written right after it.
  var syncing = false, again = false;
  Module["halvaroPersist"] = function () {
    Module["halvaroSynced"] = false;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn("halvaro: stored progress could not be written: " + err);
      syncing = false;
      if (again) { again = false; Module["halvaroPersist"](); return; }
      Module["halvaroSyncs"] = (Module["halvaroSyncs"] || 0) + 1;
      Module["halvaroSynced"] = true;  // every save so far is written
    });
  };

  // Browsers start sound suspended until the player touches the page: the first tap,
  // click or key resumes every context the game opened.
  function unlockSound() {
    var waiting = false;
    if (typeof AL !== "undefined" && AL.contexts) {
      for (var id in AL.contexts) {
        var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (ctx && ctx.state !== "running") { ctx.resume(); waiting = true; }
      }
    }
    if (!waiting && Module["halvaroFirstFrameMs"]) {
      ["touchend", "pointerup", "keydown"].forEach(function (e) { document.removeEventListener(e, unlockSound, true); });
    }
  }
  ["touchend", "pointerup", "keydown"].forEach(function (e) { document.addEventListener(e, unlockSound, true); });

  // What the browser tests read (engine/tools/web/PageInspector.h), once main has
  // handed over its engine.
  function withString(s, f) {
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    try { return f(p); } finally { _free(p); }
  }
  Module["halvaroPrint"] = function (expression) {
    if (!Module["halvaroEngine"]) return null;
    var r = withString(expression, function (p) { return _halvaro_page_print(Module["halvaroEngine"], p); });
    if (!r) return null;
    var s = UTF8ToString(r);
    _free(r);
    return s;
  };
  Module["halvaroRect"] = function (path) {
    if (!Module["halvaroEngine"]) return null;
    var out = _malloc(16);
    try {
      if (!withString(path, function (p) { return _halvaro_page_rect(Module["halvaroEngine"], p, out); })) return null;
      var canvas = Module["canvas"], css = canvas.clientWidth / canvas.width;  // framebuffer to CSS pixels
      var f = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
      return { x: f[0] * css, y: f[1] * css, width: f[2] * css, height: f[3] * css };
    } finally { _free(out); }
  };

  // Frame times: the first frame hides the loading screen and is noted (milliseconds
  // since navigation started); the last 120 frame intervals are kept.
  var intervals = [], last = 0;
  Module["postMainLoop"] = function () {
    var now = performance.now();
    Module["halvaroFrames"] = (Module["halvaroFrames"] || 0) + 1;
    if (!Module["halvaroFirstFrameMs"]) {
      Module["halvaroFirstFrameMs"] = now;
      var loading = document.getElementById("loading");
      if (loading) loading.style.display = "none";
    } else {
      intervals.push(now - last);
      if (intervals.length > 120) intervals.shift();
    }
    last = now;
  };
  Module["halvaroFrameStats"] = function () {
    var sorted = intervals.slice().sort(function (a, b) { return a - b; });
    var sum = intervals.reduce(function (a, b) { return a + b; }, 0);
    return { frames: intervals.length, meanMs: intervals.length ? sum / intervals.length : 0,
             medianMs: sorted.length ? sorted[sorted.length >> 1] : 0 };
  };
})();
