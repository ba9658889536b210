// Plays SWF files in Ruffle inside headless Chromium for the tests.
//
// Usage: node player.mjs [CHROMIUM]
// Starts the browser once, answers {"ready":true} (or {"ready":false,"error"})
// on stdout, then reads one JSON request per line on stdin:
//   {"swf": path, "runMs": n, "untilTrace": text, "untilAudible": bool, "frames": n,
//    "screenshot": path or "", "width": n, "height": n}
// and answers one JSON line per request, in order:
//   {"traces": [...], "fsCommands": [{"command", "args"}], "width", "height",
//    "audibleSamples": n, "error": ""}
// A width or height of 0 takes the movie's own stage size. A frame count above
// 0 plays exactly that many frames; otherwise the movie plays runMs of real
// time, or until it traces untilTrace (runMs at the most), and with
// untilAudible until its audio was first heard too: a loaded machine can
// start the audio after the trace. The screenshot is the stage at 1:1. audibleSamples counts the non-zero
// samples of the audio the player started. Closing stdin ends the script.

import { readFile, readdir } from "node:fs/promises";
import http from "node:http";
import path from "node:path";
import readline from "node:readline";
import { fileURLToPath } from "node:url";
import { closeBrowser, launchBrowser } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const ruffleDir = path.join(here, "node_modules", "@ruffle-rs", "ruffle");
const chromiumPath = process.argv[2] || "/usr/bin/chromium";

// A movie that has not reported its header by then is broken.
const loadTimeoutMs = 10000;
// Ruffle stops a script that runs longer than this (an endless loop).
const maxScriptSeconds = 3;

const contentTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".map": "application/json",
  ".swf": "application/x-shockwave-flash",
};

const hostPage = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<style>html, body { margin: 0; padding: 0; background: #808080; overflow: hidden; }
#stage { position: absolute; left: 0; top: 0; }
ruffle-player { display: block; }</style>
<script src="/ruffle/ruffle.js"></script>
<script>
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = { polyfills: false };

// Ruffle logs its errors (an invalid file, a failed load) through console.log
// with an "ERROR" level marker and style arguments; keep their plain text.
const ruffleErrors = [];
const consoleLog = console.log;
console.log = (...args) => {
  if (typeof args[0] === "string" && args[0].startsWith("%cERROR"))
    ruffleErrors.push(args[0].replace(/^%cERROR%c [^%]*%c /, ""));
  consoleLog(...args);
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The player mixes its sounds into audio buffers that it starts one after the
// other, silent ones included; the non-zero samples tell whether anything was
// heard.
let audibleSamples = 0;
const startSource = AudioBufferSourceNode.prototype.start;
AudioBufferSourceNode.prototype.start = function (...args) {
  const buffer = this.buffer;
  for (let channel = 0; buffer && channel < buffer.numberOfChannels; ++channel) {
    for (const sample of buffer.getChannelData(channel)) {
      if (sample !== 0)
        ++audibleSamples;
    }
  }
  return startSource.apply(this, args);
};

// Ruffle advances the movie by the time between animation frames. To play an
// exact number of frames, the animation frames of the player are held back
// and released one frame interval apart on a clock of our own.
const browserRequestFrame = window.requestAnimationFrame.bind(window);
const browserCancelFrame = window.cancelAnimationFrame.bind(window);
let heldFrames = null;
// Held frames count down from -1, so that they never meet the browser's ids.
let heldFrameId = 0;
window.requestAnimationFrame = (callback) => {
  if (!heldFrames)
    return browserRequestFrame(callback);
  heldFrames.set(--heldFrameId, callback);
  return heldFrameId;
};
window.cancelAnimationFrame = (id) => {
  if (id < 0)
    heldFrames?.delete(id);
  else
    browserCancelFrame(id);
};

// Plays one movie: loads it into a fresh player, waits for its header, lets
// it run, pauses it and answers what it reported.
window.kestravaPlay = async (request) => {
  const stage = document.getElementById("stage");
  stage.replaceChildren();
  ruffleErrors.length = 0;
  audibleSamples = 0;
  const player = window.RufflePlayer.newest().createPlayer();
  const traces = [];
  const fsCommands = [];
  const failure = (text) => {
    stage.replaceChildren();
    const details = ruffleErrors.length ? ": " + ruffleErrors.join("; ") : "";
    return { traces, fsCommands, width: 0, height: 0, audibleSamples, error: text + details };
  };
  const setSize = (width, height) => {
    player.style.width = width + "px";
    player.style.height = height + "px";
  };
  if (request.width > 0 && request.height > 0)
    setSize(request.width, request.height);
  let loaded = false;
  player.addEventListener("loadedmetadata", () => { loaded = true; }, { once: true });
  heldFrames = request.frames > 0 ? new Map() : null;
  stage.appendChild(player);
  const api = player.ruffle();
  api.addFSCommandHandler((command, args) => fsCommands.push({ command, args }));
  await api.load({
    url: request.url,
    allowScriptAccess: true,
    autoplay: "on",
    splashScreen: false,
    unmuteOverlay: "hidden",
    preferredRenderer: "canvas",
    letterbox: "off",
    scale: "noScale",
    salign: "TL",
    forceAlign: true,
    logLevel: "info",
    contextMenu: "off",
    openUrlMode: "deny",
    maxExecutionDuration: ${maxScriptSeconds},
  });
  api.traceObserver = (text) => traces.push(String(text));
  // The player's first tick takes its start time from the clock; zero on
  // both sides makes every later step exactly one frame interval.
  let clock = 0;
  const releaseHeldFrames = () => {
    const callbacks = [...heldFrames.values()];
    heldFrames.clear();
    for (const callback of callbacks)
      callback(clock);
  };
  const deadline = performance.now() + ${loadTimeoutMs};
  while (!loaded && ruffleErrors.length === 0 && performance.now() < deadline) {
    if (heldFrames)
      releaseHeldFrames();
    await sleep(5);
  }
  const metadata = api.metadata;
  if (!loaded || !metadata)
    return failure("The movie did not load");
  let width = request.width, height = request.height;
  if (!(width > 0 && height > 0)) {
    // A stage of a fractional pixel size shows its last, partial pixel.
    width = Math.ceil(metadata.width);
    height = Math.ceil(metadata.height);
    setSize(width, height);
  }
  if (heldFrames) {
    const interval = 1000 / (metadata.frameRate || 12);
    for (let frame = 0; frame < request.frames && api.isPlaying; ++frame) {
      // A hair over the interval, so that rounding never leaves the
      // player's time a little short of the next frame.
      clock += interval + 1e-4;
      releaseHeldFrames();
      // Let the page handle what the frame started (loads, events).
      await sleep(0);
    }
  } else if (request.untilTrace) {
    const end = performance.now() + request.runMs;
    const waiting = () => !traces.includes(request.untilTrace) || (request.untilAudible && audibleSamples === 0);
    while (waiting() && ruffleErrors.length === 0 && performance.now() < end)
      await sleep(5);
  } else {
    await sleep(request.runMs);
  }
  if (!api.isPlaying)
    return failure("The player stopped");
  if (ruffleErrors.length)
    return failure("The movie reported errors");
  api.suspend();
  if (request.screenshot) {
    // A paused player shows its play button; the screenshot is of the stage.
    player.shadowRoot.getElementById("play-button").style.display = "none";
  }
  return { traces, fsCommands, width, height, audibleSamples, error: "" };
};
</script></head>
<body><div id="stage"></div></body></html>`;

// Only the host page, Ruffle's own files and the movie of the request under
// way are served; nothing else on disk is reachable.
async function startServer(ruffleFiles, movies) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    let body = null;
    let type = contentTypes[".html"];
    if (url.pathname === "/") {
      body = hostPage;
    } else if (url.pathname.startsWith("/ruffle/")) {
      const name = url.pathname.slice("/ruffle/".length);
      if (ruffleFiles.has(name)) {
        type = contentTypes[path.extname(name)] || "application/octet-stream";
        readFile(path.join(ruffleDir, name)).then(
          (data) => { response.writeHead(200, { "Content-Type": type }); response.end(data); },
          () => { response.writeHead(404); response.end(); });
        return;
      }
    } else if (movies.has(url.pathname)) {
      body = movies.get(url.pathname);
      type = contentTypes[".swf"];
    }
    if (body === null) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store" });
    response.end(body);
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  return server;
}

function answer(message) {
  process.stdout.write(JSON.stringify(message) + "\n");
}

async function main() {
  const ruffleFiles = new Set(await readdir(ruffleDir));
  const movies = new Map();
  const server = await startServer(ruffleFiles, movies);
  const origin = `http://127.0.0.1:${server.address().port}`;
  let browser = null;
  const shutDown = async () => {
    await closeBrowser(browser);
    server.close();
  };

  let page;
  try {
    browser = await launchBrowser({
      executablePath: chromiumPath,
      prefix: "kestrava-player-",
      // Sound starts without a click, as in a player window.
      args: ["--autoplay-policy=no-user-gesture-required"],
      viewport: { width: 1280, height: 720 },
    });
    page = browser.context.pages()[0] || await browser.context.newPage();
    await page.goto(origin + "/");
    await page.waitForFunction(() => window.RufflePlayer && window.RufflePlayer.newest);
  } catch (error) {
    answer({ ready: false, error: `The browser did not start: ${error.message}` });
    await shutDown();
    process.exit(1);
  }
  answer({ ready: true });
  // A crashed page fails every later request; ending lets the caller start
  // a fresh player.
  let crashed = false;
  page.on("crash", () => { crashed = true; });

  let movieNumber = 0;
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    if (!line.trim())
      continue;
    let result;
    let moviePath = null;
    try {
      const request = JSON.parse(line);
      const data = await readFile(request.swf).catch((error) => {
        throw new Error(`The movie could not be read: ${error.message}`);
      });
      moviePath = `/movie/${++movieNumber}.swf`;
      movies.set(moviePath, data);
      const width = Math.max(0, Math.trunc(request.width || 0));
      const height = Math.max(0, Math.trunc(request.height || 0));
      result = await page.evaluate((r) => window.kestravaPlay(r), {
        url: origin + moviePath,
        width, height,
        runMs: Math.max(0, Math.trunc(request.runMs || 0)),
        untilTrace: String(request.untilTrace || ""),
        untilAudible: Boolean(request.untilAudible),
        frames: Math.max(0, Math.trunc(request.frames || 0)),
        screenshot: Boolean(request.screenshot),
      });
      if (!result.error) {
        const viewport = page.viewportSize();
        if (result.width > viewport.width || result.height > viewport.height) {
          await page.setViewportSize({ width: Math.max(result.width, viewport.width),
                                       height: Math.max(result.height, viewport.height) });
        }
        if (request.screenshot) {
          await page.screenshot({ path: request.screenshot, type: "png",
                                  clip: { x: 0, y: 0, width: result.width, height: result.height } });
        }
      }
    } catch (error) {
      result = { traces: [], fsCommands: [], width: 0, height: 0, audibleSamples: 0, error: error.message };
    } finally {
      if (moviePath)
        movies.delete(moviePath);
    }
    answer(result);
    if (crashed)
      break;
  }
  await shutDown();
  process.exit(0);
}

main().catch((error) => {
  answer({ ready: false, error: error.message });
  process.exit(1);
});
