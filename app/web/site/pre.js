// The page side of the web front end: drawing the frames onto the canvas, Web Audio, and
// window.oneline, what tests and tools read (state, analytics lines, timings).
(function () {
  const page = {
    ready: false, error: null, frames: 0, presented: 0, firstFrameMs: null, offline: false,
    analytics: [], log: [], frameTimes: [], opened: [], vibrations: [], notices: [], upright: true,
  };
  window.oneline = page;
  let context2d = null, image = null;
  const loading = () => document.getElementById("loading");

  Module.onelinePage = {
    // Rows top .. bottom - 1 of the frame changed; the rest of the canvas keeps its picture.
    present(pixels, w, h, top, bottom) {
      const canvas = Module.canvas;
      if (!context2d) context2d = canvas.getContext("2d");
      if (!image || image.width !== w || image.height !== h) {
        image = context2d.createImageData(w, h);
        top = 0;
        bottom = h;
      }
      image.data.set(pixels.subarray(top * w * 4, bottom * w * 4), top * w * 4);
      context2d.putImageData(image, 0, 0, 0, top, w, bottom - top);
      page.presented++;
      if (page.firstFrameMs === null) {
        page.firstFrameMs = performance.now();
        page.ready = true;
        const s = loading();
        if (s) s.remove();
      }
    },
    openUrl(url) {
      page.opened.push(url);
      window.open(url, "_blank", "noopener");
      return 1;  // with noopener the browser returns null even when it opened the tab
    },
    frameTime(ms) {
      page.frames++;
      page.frameTimes.push(ms);
      if (page.frameTimes.length > 600) page.frameTimes.shift();
    },
    analytics(line) {
      page.analytics.push(line);
      console.log("analytics " + line);
    },
    log(level, line) {
      // The console has the line already, through the module's standard error.
      page.log.push({ level, line });
      if (page.log.length > 2000) page.log.shift();
    },
    failed(message) {
      page.error = message;
      const s = loading();
      if (s) s.querySelector(".note").textContent = "The game could not start: " + message;
    },
    // The game's vibrations, where the browser has a vibrator; the page lists them either way.
    vibrate(ms) {
      page.vibrations.push(ms);
      if (navigator.vibrate) navigator.vibrate(ms);
    },
    // The browser's storage is full: what it holds is still read, but nothing new is kept.
    storageFull() {
      const text = "Your browser's storage is full: progress cannot be saved until space is freed.";
      page.notices.push(text);
      const n = document.createElement("div");
      n.id = "notice";
      n.setAttribute("role", "alert");
      n.textContent = text;
      document.body.appendChild(n);
      setTimeout(() => n.remove(), 8000);
    },
    // ?scene=N opens that scene (as the desktop's --scene).
    startScene() {
      const n = parseInt(new URLSearchParams(location.search).get("scene") || "0", 10);
      return n >= 0 && n <= 2 ? n : 0;
    },
  };

  const text = (p) => UTF8ToString(p);
  page.state = () => JSON.parse(text(Module._oneline_state()));
  page.hintRoute = () => JSON.parse(text(Module._oneline_hint_route()));
  page.objectCentre = (name) => {
    const n = lengthBytesUTF8(name) + 1, p = _malloc(n);
    stringToUTF8(name, p, n);
    const out = JSON.parse(text(Module._oneline_object_centre(p)));
    _free(p);
    return out;
  };
  page.toggleSettings = () => Module._oneline_toggle_settings();
  // A phone held sideways gets the page's "turn upright" screen, and the game holds still under it.
  const sideways = window.matchMedia("(orientation: landscape) and (max-height: 500px) and (pointer: coarse)");
  const turned = () => {
    page.upright = !sideways.matches;
    document.body.classList.toggle("sideways", sideways.matches);
    if (Module.calledRun) Module._oneline_set_upright(page.upright ? 1 : 0);
  };
  sideways.addEventListener("change", turned);
  turned();
  page.uiSizes = () => JSON.parse(text(Module._oneline_ui_sizes()));

  // Sources by id: one voice each for its clip, one-shots on their own voices. Browsers start audio
  // only on a user gesture, so looping clips asked for before that start on the first touch.
  Module.onelineAudio = (function () {
    let ctx = null;
    const buffers = new Map(), loading = new Map(), voices = new Map(), waiting = new Map(), shots = [];
    // Clips are rendered by the module (app/synth) the first time they are played, after the event
    // that asked for them, so the touch that started a sound is handled first.
    function buffer(name) {
      if (buffers.has(name)) return Promise.resolve(buffers.get(name));
      if (loading.has(name)) return loading.get(name);
      const p = new Promise((resolve) => setTimeout(() => {
        const n = lengthBytesUTF8(name) + 1, s = _malloc(n);
        stringToUTF8(name, s, n);
        const count = Module._oneline_sound_render(s);
        _free(s);
        if (count < 0) { console.error("oneline: no sound named " + name); resolve(null); return; }
        const b = ctx.createBuffer(1, Math.max(1, count), 44100), out = b.getChannelData(0);
        const from = Module._oneline_sound_samples() >> 1;
        for (let i = 0; i < count; i++) out[i] = HEAP16[from + i] / 32768;
        Module._oneline_sound_release();
        buffers.set(name, b);
        resolve(b);
      }, 0));
      loading.set(name, p);
      return p;
    }
    function stopVoice(id) {
      const v = voices.get(id);
      if (!v) return;
      voices.delete(id);
      if (v.node) try { v.node.stop(); } catch (e) {}
    }
    function start(id, path, loop, gain) {
      stopVoice(id);
      const g = ctx.createGain();
      g.gain.value = gain;
      g.connect(ctx.destination);
      const v = { gain: g, node: null, path, loop };
      voices.set(id, v);
      buffer(path).then((b) => {
        if (!b || voices.get(id) !== v) return;
        const n = ctx.createBufferSource();
        n.buffer = b;
        n.loop = loop;
        n.connect(g);
        n.onended = () => { if (voices.get(id) === v) voices.delete(id); };
        v.node = n;
        n.start();
      });
    }
    function unlock() {
      if (ctx) { if (ctx.state === "suspended") ctx.resume(); return; }
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      ctx = new AC();
      // (no destructuring here: the build's minifier mangles it inside for-of)
      waiting.forEach((w, id) => start(id, w.path, true, w.gain));
      waiting.clear();
    }
    ["touchstart", "mousedown", "keydown"].forEach((t) => window.addEventListener(t, unlock, { capture: true, passive: true }));
    document.addEventListener("visibilitychange", () => {
      if (!ctx) return;
      if (document.hidden) ctx.suspend(); else ctx.resume();
    });
    return {
      play(id, path, loop, gain) {
        if (!ctx) { if (loop) waiting.set(id, { path, gain }); else waiting.delete(id); return; }
        start(id, path, loop, gain);
      },
      stop(id) { waiting.delete(id); stopVoice(id); },
      oneShot(id, path, gain, scale) {
        if (!ctx) return;
        const g = ctx.createGain();
        g.gain.value = gain;
        g.connect(ctx.destination);
        const shot = { id, g, scale };
        shots.push(shot);
        buffer(path).then((b) => {
          const drop = () => { const i = shots.indexOf(shot); if (i >= 0) shots.splice(i, 1); };
          if (!b) return drop();
          const n = ctx.createBufferSource();
          n.buffer = b;
          n.connect(g);
          n.onended = drop;
          n.start();
        });
      },
      gain(id, gain) {
        const w = waiting.get(id);
        if (w) w.gain = gain;
        const v = voices.get(id);
        if (v) v.gain.gain.value = gain;
        for (const s of shots) if (s.id === id) s.g.gain.value = Math.min(1, gain * s.scale);
      },
      // One-shots sound on after their source is gone; they stop following it.
      release(id) {
        waiting.delete(id);
        stopVoice(id);
        for (const s of shots) if (s.id === id) s.id = null;
      },
      state() {
        const sounding = [];
        voices.forEach((v) => sounding.push({ clip: v.path.split("/").pop(), loop: v.loop, gain: v.gain.gain.value }));
        return { started: !!ctx, running: !!ctx && ctx.state === "running", voices: voices.size,
                 oneShots: shots.length, waiting: waiting.size, sounding };
      },
    };
  })();
  page.audio = () => Module.onelineAudio.state();
})();
