// The program's player page (program/Player/player.html) in Ruffle inside
// headless Chromium: a movie stopped as soon as it is loaded, as the Library
// pane's preview holds a clip, shows its first frame, with nothing of the
// web player drawn over it; Play then runs it on.
//
// Usage: node PlayerPageTest.mjs PAGE RUFFLE_FOLDER [CHROMIUM]
// Exits 0 when every check holds, 1 with the failed checks on stderr.

import { readFile, readdir } from "node:fs/promises";
import http from "node:http";
import path from "node:path";
import { closeBrowser, launchBrowser } from "./browser.mjs";

const [pageFile, ruffleDir, chromiumPath = "/usr/bin/chromium"] = process.argv.slice(2);

// ---- A movie of six frames, each a box of its own colour over the stage ----

class Bits {
  constructor() { this.bits = []; }
  unsigned(count, value) {
    for (let i = count - 1; i >= 0; --i)
      this.bits.push((value >> i) & 1);
  }
  signed(count, value) { this.unsigned(count, value & ((1 << count) - 1)); }
  bytes() {
    while (this.bits.length % 8)
      this.bits.push(0);
    const out = [];
    for (let i = 0; i < this.bits.length; i += 8)
      out.push(this.bits.slice(i, i + 8).reduce((a, b) => (a << 1) | b, 0));
    return out;
  }
}
const bitsFor = (...values) => {
  let n = 1;
  for (const v of values)
    while (v < -(1 << (n - 1)) || v >= (1 << (n - 1)))
      ++n;
  return n;
};
const rect = (xMin, xMax, yMin, yMax) => {
  const b = new Bits();
  const n = bitsFor(xMin, xMax, yMin, yMax);
  b.unsigned(5, n);
  for (const v of [xMin, xMax, yMin, yMax])
    b.signed(n, v);
  return b.bytes();
};
const u16 = (v) => [v & 0xFF, (v >> 8) & 0xFF];
const u32 = (v) => [v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >>> 24) & 0xFF];
const tag = (code, body) => body.length >= 63 ? [...u16((code << 6) | 63), ...u32(body.length), ...body]
                                              : [...u16((code << 6) | body.length), ...body];
const side = 2000; // twips
const colours = [[255, 0, 0], [0, 255, 0], [0, 0, 255], [255, 255, 0], [255, 0, 255], [0, 255, 255]];

function makeMovie(frameRate) {
  let tags = tag(9, [255, 255, 255]); // SetBackgroundColor
  colours.forEach((colour, i) => {
    const shape = new Bits();
    shape.unsigned(4, 1); // fill bits
    shape.unsigned(4, 0); // line bits
    // Style change: move to (0, 0), fill style 1.
    shape.unsigned(6, 0b000101);
    shape.unsigned(5, 1);
    shape.signed(1, 0);
    shape.signed(1, 0);
    shape.unsigned(1, 1);
    for (const [dx, dy] of [[side, 0], [0, side], [-side, 0], [0, -side]]) {
      const n = bitsFor(dx, dy);
      shape.unsigned(2, 0b11);
      shape.unsigned(4, n - 2);
      shape.unsigned(1, 1);
      shape.signed(n, dx);
      shape.signed(n, dy);
    }
    shape.unsigned(6, 0); // end of shape
    tags = tags.concat(tag(2, [...u16(i + 1), ...rect(0, side, 0, side), 1, 0, ...colour, 0, ...shape.bytes()]));
  });
  colours.forEach((_, i) => {
    // PlaceObject2 of the frame's box at depth 1, moving the last one.
    tags = tags.concat(tag(26, [i ? 0x03 : 0x02, ...u16(1), ...u16(i + 1)]), tag(1, []));
  });
  tags = tags.concat(tag(0, []));
  const body = [...rect(0, side, 0, side), ...u16(frameRate * 256), ...u16(colours.length), ...tags];
  return Buffer.from([0x46, 0x57, 0x53, 6, ...u32(8 + body.length), ...body]);
}

// ---- The page and Ruffle's files, served on 127.0.0.1 ----

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm" };
const ruffleFiles = new Set(await readdir(ruffleDir));
const server = http.createServer((request, response) => {
  const name = new URL(request.url, "http://127.0.0.1").pathname;
  const file = name === "/player.html" ? pageFile
    : name.startsWith("/ruffle/") && ruffleFiles.has(name.slice(8)) ? path.join(ruffleDir, name.slice(8)) : null;
  if (!file) {
    response.writeHead(404);
    response.end();
    return;
  }
  readFile(file).then(
    (data) => { response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" }); response.end(data); },
    () => { response.writeHead(404); response.end(); });
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const browser = await launchBrowser({
  executablePath: chromiumPath,
  prefix: "kestrava-page-",
  viewport: { width: 200, height: 200 },
});

const failures = [];
const check = (ok, text) => { if (!ok) failures.push(text); };
try {
  const page = browser.context.pages()[0] || await browser.context.newPage();
  const events = [];
  page.on("console", (message) => {
    if (message.text().startsWith("kestrava:"))
      events.push(JSON.parse(message.text().slice("kestrava:".length)).kind);
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/player.html`);
  await page.waitForFunction(() => window.RufflePlayer && window.RufflePlayer.newest);

  // The middle pixel of the page and whether Ruffle's play button shows.
  const look = async () => {
    const shot = await page.screenshot({ clip: { x: 100, y: 100, width: 1, height: 1 }, type: "png" });
    const pixel = await page.evaluate(async (base64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = canvas.height = 1;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return Array.from(context.getImageData(0, 0, 1, 1).data.slice(0, 3));
    }, shot.toString("base64"));
    const button = await page.evaluate(() => {
      const shown = document.querySelector("ruffle-player")?.shadowRoot?.getElementById("play-button");
      return shown ? getComputedStyle(shown).display : "none";
    });
    return { pixel, button };
  };
  const same = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 2);

  for (const frameRate of [12, 30]) {
    events.length = 0;
    // As the program's player view hands it over: the movie, then Stop.
    await page.evaluate((base64) => {
      window.kestravaLoad(base64, "showAll", false, "#FFFFFF");
      window.kestravaStop();
    }, makeMovie(frameRate).toString("base64"));
    const deadline = Date.now() + 60000;
    while (!events.includes("firstframe") && Date.now() < deadline)
      await new Promise((resolve) => setTimeout(resolve, 20));
    check(events.includes("firstframe"), `${frameRate} fps: the first frame was never reported`);
    // The held picture stays the first frame while time passes.
    for (const wait of [0, 400]) {
      await new Promise((resolve) => setTimeout(resolve, wait));
      const held = await look();
      check(same(held.pixel, colours[0]),
            `${frameRate} fps, ${wait} ms after the first frame: shows ${held.pixel}, not the first frame's ${colours[0]}`);
      check(held.button === "none", `${frameRate} fps: the web player's play button shows over the held movie`);
    }
    // Play runs the movie on, still without the button.
    await page.evaluate(() => window.kestravaPlay());
    const playDeadline = Date.now() + 10000;
    let playing = await look();
    while (same(playing.pixel, colours[0]) && Date.now() < playDeadline) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      playing = await look();
    }
    check(!same(playing.pixel, colours[0]), `${frameRate} fps: Play did not run the movie on`);
    await page.evaluate(() => window.kestravaStop());
    check((await look()).button === "none", `${frameRate} fps: the play button shows after Stop`);
  }
} catch (error) {
  failures.push(`The page could not be driven: ${error.message}`);
} finally {
  await closeBrowser(browser);
  server.close();
}
for (const failure of failures)
  console.error(failure);
process.exit(failures.length ? 1 : 0);
