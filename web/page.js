// Runs before the game: keeps the save folder in the browser's storage, loads the game's font,
// fits the canvas to the design area, turns pointer and key events into the game's input,
// plays the cues through Web Audio, and starts the game once all of that is ready.
var DESIGN_W = 960, DESIGN_H = 1600;
var SAVE_DIR = '/save';
var KIND = { down: 0, move: 1, up: 2, key: 3, quit: 4, scroll: 5 };
// The engine's key codes: Back 1, Menu 2, Enter 3, Space 4, digits 0-9 at 6-15, arrows
// left, right, up, down at 16-19, A at 20, H at 21.
var KEYS = { Escape: 1, Backspace: 1, BrowserBack: 1, ContextMenu: 2, m: 2, M: 2, Enter: 3, ' ': 4,
  ArrowLeft: 16, ArrowRight: 17, ArrowUp: 18, ArrowDown: 19, a: 20, A: 20, h: 21, H: 21 };
for (var d = 0; d <= 9; ++d) KEYS[String(d)] = 6 + d;

Module.gsInput = [];
Module.arguments = Module.arguments || [];
Module.canvas = Module.canvas || document.getElementById('canvas');

Module.gsFit = function () {
  var c = Module.canvas;
  var vw = window.innerWidth, vh = window.innerHeight;
  var scale = Math.min(vw / DESIGN_W, vh / DESIGN_H);
  var w = Math.floor(DESIGN_W * scale), h = Math.floor(DESIGN_H * scale);
  c.style.width = w + 'px';
  c.style.height = h + 'px';
  c.style.left = Math.floor((vw - w) / 2) + 'px';
  c.style.top = Math.floor((vh - h) / 2) + 'px';
  var dpr = window.devicePixelRatio || 1;
  c.width = Math.max(1, Math.round(w * dpr));
  c.height = Math.max(1, Math.round(h * dpr));
};

function designPoint(e) {
  var r = Module.canvas.getBoundingClientRect();
  return [(e.clientX - r.left) / r.width * DESIGN_W, DESIGN_H - (e.clientY - r.top) / r.height * DESIGN_H];
}

function listen() {
  var c = Module.canvas;
  var pointer = null; // one finger at a time, like the phone
  c.addEventListener('pointerdown', function (e) {
    Module.gsAudio.unlock();
    if (pointer !== null) return;
    pointer = e.pointerId;
    c.setPointerCapture(e.pointerId);
    var p = designPoint(e);
    Module.gsInput.push([KIND.down, p[0], p[1], 0, 0, 0]);
    e.preventDefault();
  });
  c.addEventListener('pointermove', function (e) {
    if (e.pointerId !== pointer) return;
    var p = designPoint(e);
    Module.gsInput.push([KIND.move, p[0], p[1], 0, 0, 0]);
  });
  var up = function (e) {
    if (e.pointerId !== pointer) return;
    pointer = null;
    var p = designPoint(e);
    Module.gsInput.push([KIND.up, p[0], p[1], 0, 0, 0]);
  };
  c.addEventListener('pointerup', up);
  c.addEventListener('pointercancel', up);
  c.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  // The wheel scrolls the pages that scroll, a notch at a time, upwards positive.
  c.addEventListener('wheel', function (e) {
    e.preventDefault();
    var notches = -Math.sign(e.deltaY);
    if (!notches) return;
    var p = designPoint(e);
    Module.gsInput.push([KIND.scroll, p[0], p[1], 0, 0, notches]);
  }, { passive: false });
  var key = function (pressed) {
    return function (e) {
      if (e.ctrlKey || e.altKey || e.metaKey) return; // the browser's own shortcuts
      var code = KEYS[e.key];
      if (!code) return;
      e.preventDefault();
      if (e.repeat) return;
      Module.gsAudio.unlock();
      Module.gsInput.push([KIND.key, 0, 0, code, pressed ? 1 : 0, 0]);
    };
  };
  window.addEventListener('keydown', key(true));
  window.addEventListener('keyup', key(false));
  // The browser's back gesture is the back key: one extra history entry is kept to catch it.
  history.pushState({ game: true }, '');
  window.addEventListener('popstate', function () {
    Module.gsInput.push([KIND.key, 0, 0, KEYS.BrowserBack, 1, 0]);
    Module.gsInput.push([KIND.key, 0, 0, KEYS.BrowserBack, 0, 0]);
    history.pushState({ game: true }, '');
  });
  window.addEventListener('resize', Module.gsFit);
}

// Texts: the canvas draws them in the game's font, white on transparent like the other backends.
Module.gsText = (function () {
  var canvas = document.createElement('canvas');
  var g = canvas.getContext('2d');
  var font = function (size) { return size + 'px GameFont'; };
  var lineHeight = function (size) {
    g.font = font(size);
    var m = g.measureText('가Ag');
    var asc = m.fontBoundingBoxAscent || size * 0.9, desc = m.fontBoundingBoxDescent || size * 0.25;
    return { height: Math.ceil(asc + desc), ascent: asc };
  };
  return {
    measure: function (text, size) {
      var lines = text.split('\n');
      var lh = lineHeight(size);
      var w = 0;
      for (var i = 0; i < lines.length; ++i) w = Math.max(w, Math.ceil(g.measureText(lines[i]).width));
      return { width: w, height: lh.height * lines.length };
    },
    draw: function (texture, text, size, align, w, h) {
      canvas.width = w;
      canvas.height = h;
      var lh = lineHeight(size);
      g.clearRect(0, 0, w, h);
      g.fillStyle = '#fff';
      g.textBaseline = 'alphabetic';
      var lines = text.split('\n');
      for (var i = 0; i < lines.length; ++i) {
        var lw = g.measureText(lines[i]).width;
        var x = align === 1 ? (w - lw) / 2 : align === 2 ? w - lw : 0;
        g.fillText(lines[i], x, i * lh.height + lh.ascent);
      }
      GLctx.bindTexture(GLctx.TEXTURE_2D, texture);
      GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, canvas);
    },
  };
})();

// Cues: each file decoded once by the browser, then played from memory.
Module.gsAudio = (function () {
  var ctx = null, buffers = {}, waiting = {}, playing = {}, next = 1, generation = 0;
  var context = function () {
    if (!ctx) {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return null;
      ctx = new AC();
    }
    return ctx;
  };
  var start = function (id, buffer, loop, volume) {
    var a = context();
    var src = a.createBufferSource();
    src.buffer = buffer;
    src.loop = loop;
    var gain = a.createGain();
    gain.gain.value = volume;
    src.connect(gain);
    gain.connect(a.destination);
    src.onended = function () { delete playing[id]; };
    playing[id] = { src: src, gain: gain };
    src.start();
  };
  return {
    // Browsers start sound only after a gesture on the page.
    unlock: function () { var a = context(); if (a && a.state === 'suspended') a.resume(); },
    play: function (path, loop, volume) {
      var a = context();
      if (!a) return -1;
      var id = next++;
      if (buffers[path]) { start(id, buffers[path], loop, volume); return id; }
      var gen = generation;
      var request = function (buffer) { if (gen === generation) start(id, buffer, loop, volume); };
      if (waiting[path]) { waiting[path].push(request); return id; }
      var bytes;
      try { bytes = FS.readFile(path); } catch (e) { return -1; }
      waiting[path] = [request];
      a.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)).then(
        function (buffer) {
          buffers[path] = buffer;
          var list = waiting[path];
          delete waiting[path];
          list.forEach(function (f) { f(buffer); });
        },
        function () { delete waiting[path]; });
      return id;
    },
    setVolume: function (id, volume) { if (playing[id]) playing[id].gain.gain.value = volume; },
    stopAll: function () {
      generation++;
      Object.keys(playing).forEach(function (id) { try { playing[id].src.stop(); } catch (e) {} });
      playing = {};
    },
    pause: function (paused) { if (ctx) { if (paused) ctx.suspend(); else ctx.resume(); } },
  };
})();

// The save folder lives in IndexedDB: read in before the game starts, written back after every
// finished file (the game writes a temporary file and renames it, so the stored copy is whole).
Module.gsPersist = (function () {
  var busy = false, again = false;
  var run = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('saving to the browser storage failed', err);
      if (again) { again = false; run(); }
      else if (Module.gsPersisted) Module.gsPersisted();
    });
  };
  return { schedule: function () { setTimeout(run, 0); }, busy: function () { return busy || again; } };
})();

function wrapWrites() {
  var inSave = function (path) { return typeof path === 'string' && path.indexOf(SAVE_DIR + '/') === 0; };
  var rename = FS.rename;
  FS.rename = function (from, to) { var r = rename.apply(this, arguments); if (inSave(to)) Module.gsPersist.schedule(); return r; };
  var unlink = FS.unlink;
  FS.unlink = function (path) { var r = unlink.apply(this, arguments); if (inSave(path)) Module.gsPersist.schedule(); return r; };
  var close = FS.close;
  FS.close = function (stream) {
    var writing = stream && (stream.flags & 3) !== 0 && inSave(stream.path);
    var r = close.apply(this, arguments);
    if (writing) Module.gsPersist.schedule();
    return r;
  };
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(SAVE_DIR);
  FS.mount(IDBFS, {}, SAVE_DIR);
  addRunDependency('save-folder');
  FS.syncfs(true, function (err) {
    if (err) console.error('reading the browser storage failed', err);
    removeRunDependency('save-folder');
  });
});

// The event log of the rounds, as the desktop's --events writes it, for the page and its tests.
Module.gsEvents = function () {
  Module._gs_flush_files();
  try { return FS.readFile('/events.jsonl', { encoding: 'utf8' }); } catch (e) { return ''; }
};

// Where a player would touch next (design coordinates), or null: for the page's test.
Module.gsNextTouch = function () {
  var at = Module._malloc(8);
  var found = Module._gs_next_touch(at);
  var xy = found ? [HEAPF32[at >> 2], HEAPF32[(at >> 2) + 1]] : null;
  Module._free(at);
  return xy;
};

// Design coordinates to the page's, for clicking.
Module.gsPagePoint = function (xy) {
  var r = Module.canvas.getBoundingClientRect();
  return [r.left + xy[0] / DESIGN_W * r.width, r.top + (DESIGN_H - xy[1]) / DESIGN_H * r.height];
};

// The save folder's files with a hash of each, to compare what a reload reads back.
Module.gsSaveFolder = function () {
  var out = {};
  var walk = function (dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var p = dir + '/' + name;
      if (FS.isDir(FS.stat(p).mode)) { walk(p); return; }
      var bytes = FS.readFile(p), h = 2166136261;
      for (var i = 0; i < bytes.length; ++i) h = Math.imul(h ^ bytes[i], 16777619) >>> 0;
      out[p] = bytes.length + ':' + h.toString(16);
    });
  };
  walk(SAVE_DIR);
  return out;
};

Module.onRuntimeInitialized = function () {
  Module.gsSaveFolderAtStart = Module.gsSaveFolder();
  wrapWrites();
  Module.gsFit();
  listen();
  var bytes = FS.readFile('/assets/font/font.ttf');
  var face = new FontFace('GameFont', bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
  face.load().then(function (f) {
    document.fonts.add(f);
    var status = document.getElementById('status');
    if (status) status.hidden = true;
    var args = ['--save-dir', SAVE_DIR, '--assets', '/assets', '--events', '/events.jsonl'];
    var extra = new URLSearchParams(location.search).get('args');
    if (extra) args = args.concat(extra.split(' ').filter(Boolean));
    Module.gsStarted = true;
    Module.callMain(args);
  });
};

// Quitting ends the program; the page offers to start again instead of closing.
Module.gsEnded = function () {
  var show = function () {
    var r = document.getElementById('restart');
    if (r) r.hidden = false;
    Module.gsQuit = true;
  };
  if (Module.gsPersist.busy()) Module.gsPersisted = show; else show();
};
