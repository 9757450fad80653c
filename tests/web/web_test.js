// SPDX-License-Identifier: MIT
// The page in a real browser: serves build-web/ on 127.0.0.1, drives the
// system's headless chromium through puppeteer-core, and compares the
// canvas, screenshot by screenshot, with the headless program's `screen`
// dumps of the same input. The files the page keeps in the browser's storage
// are mirrored by a directory the headless runs share, one visit after another.
// Usage: node web_test.js BUILD_WEB_DIR NATIVE_BRINDLEX PICTURES_DIR (tests/web/run)
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { readPng } = require("./png");
const storage = require("./storage");

const [siteDir, nativeBin, picturesDir] = process.argv.slice(2).map(p => path.resolve(p));
const kWidth = 640, kHeight = 200;
const kWaitMs = 30000;  // how long a picture may take to appear before the check fails
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "brindlex-web-"));
fs.mkdirSync(picturesDir, { recursive: true });

const results = [];
const problems = [];  // the page's console errors and uncaught exceptions
function note(text) { console.log("web: " + text); }

// --- The server: build-web/ as it is served to a person.
const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
function serve() {
  const server = http.createServer((req, res) => {
    // /sub/ is the same page at a second address of the origin.
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "")
                     .replace(/^sub\//, "");
    const file = path.join(siteDir, name || "index.html");
    if (!file.startsWith(siteDir + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// --- The headless program: one directory per visit, as the browser's storage is.
class Visit {
  constructor(name, from) {
    this.name = name;
    this.dir = path.join(scratch, name);
    fs.mkdirSync(this.dir);
    if (from) for (const f of fs.readdirSync(from.dir))
      if (/\.(kv|sav)$/.test(f)) fs.copyFileSync(path.join(from.dir, f), path.join(this.dir, f));
    this.lines = [];
  }
  add(...lines) { this.lines.push(...lines); }
  // Plays the script so far from this visit's start; the `screen` dump at its end.
  screen(label) {
    const run = fs.mkdtempSync(path.join(scratch, "run-"));
    for (const f of fs.readdirSync(this.dir)) fs.copyFileSync(path.join(this.dir, f), path.join(run, f));
    // A few frames first: a command's last drawing follows the key that ends it.
    const script = [...this.lines, "frames 6", `screen ${label}.png`, ""];
    fs.writeFileSync(path.join(run, "s.script"), script.join("\n"));
    execFileSync(nativeBin, ["--headless", "--script", "s.script"], { cwd: run, stdio: "pipe" });
    const png = fs.readFileSync(path.join(run, `${label}.png`));
    fs.writeFileSync(path.join(picturesDir, `${this.name}-${label}-headless.png`), png);
    return readPng(png);
  }
  // The `state` dump at the end of the script so far, as an object.
  state() {
    const run = fs.mkdtempSync(path.join(scratch, "run-"));
    for (const f of fs.readdirSync(this.dir)) fs.copyFileSync(path.join(this.dir, f), path.join(run, f));
    fs.writeFileSync(path.join(run, "s.script"), [...this.lines, "state s.json", ""].join("\n"));
    execFileSync(nativeBin, ["--headless", "--script", "s.script"], { cwd: run, stdio: "pipe" });
    return JSON.parse(fs.readFileSync(path.join(run, "s.json"), "utf8"));
  }
  // The whole visit, leaving its files for the next one.
  finish() {
    fs.writeFileSync(path.join(this.dir, "s.script"), [...this.lines, ""].join("\n"));
    execFileSync(nativeBin, ["--headless", "--script", "s.script"], { cwd: this.dir, stdio: "pipe" });
  }
}

// --- The page's picture: the canvas at a whole scale k is 640k x 400k, each
// pixel a block of k x 2k, which must be all lit or all dark.
async function canvasPicture(page) {
  const png = await (await page.$("canvas")).screenshot({ type: "png" });
  const shot = readPng(Buffer.from(png));
  const kx = shot.width / kWidth, ky = shot.height / kHeight;
  if (!Number.isInteger(kx) || ky !== 2 * kx)
    throw new Error(`the canvas is ${shot.width} x ${shot.height}, no whole multiple of 640 x 400`);
  const lit = new Uint8Array(kWidth * kHeight);
  let uneven = 0;
  for (let y = 0; y < kHeight; ++y)
    for (let x = 0; x < kWidth; ++x) {
      const a = shot.lit[ky * y * shot.width + kx * x];
      lit[y * kWidth + x] = a;
      for (let dy = 0; dy < ky; ++dy)
        for (let dx = 0; dx < kx; ++dx)
          if (shot.lit[(ky * y + dy) * shot.width + kx * x + dx] !== a) ++uneven;
    }
  return { lit, uneven: uneven + shot.mixed, png };
}

// Pixels that differ, away from the pointer's 16 x 16 cell (and a margin).
function differences(a, b, pointer) {
  let n = 0;
  for (let y = 0; y < kHeight; ++y)
    for (let x = 0; x < kWidth; ++x) {
      if (pointer && x >= pointer.x - 8 && x < pointer.x + 24 && y >= pointer.y - 8 &&
          y < pointer.y + 24)
        continue;
      if (a.lit[y * kWidth + x] !== b.lit[y * kWidth + x]) ++n;
    }
  return n;
}

// Waits until the canvas shows the headless picture; keeps both for looking at.
async function expectPicture(page, visit, label, pointer) {
  const want = visit.screen(label);
  const end = Date.now() + kWaitMs;
  let got, diff;
  for (;;) {
    got = await canvasPicture(page);
    diff = differences(got, want, pointer);
    if ((diff === 0 && got.uneven === 0) || Date.now() > end) break;
    await sleep(100);
  }
  fs.writeFileSync(path.join(picturesDir, `${visit.name}-${label}-page.png`), got.png);
  if (got.uneven) throw new Error(`${label}: ${got.uneven} pixels are grey or differ within their block`);
  if (diff) throw new Error(`${label}: ${diff} pixels differ from the headless dump`);
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

async function check(name, fn) {
  try {
    await fn();
    results.push([name, true]);
    note(`ok   ${name}`);
  } catch (e) {
    results.push([name, false]);
    note(`FAIL ${name}: ${e.message}`);
  }
}

// The pixel of the magnifier's dot for cell (r, c), the window starting at (85, 85),
// and the cell's pixel in the picture of the whole universe.
const dot = (r, c) => ({ x: 8 * (50 + c - 85) + 4, y: 4 * (r - 85) + 1 });
const pix = (r, c) => ({ x: 2 * c + 1, y: r + 1 });
const kRest = { x: 300, y: 150 };
const kGlider = "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
// A 35 % soup over the whole universe as a .kv file, from a fixed seed
// (mulberry32), so that every run measures the same cells.
function soup35() {
  let seed = 35;
  const random = () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const lines = ["@ 0, 0 - 197, 198"];
  for (let r = 0; r < 198; ++r) {
    let row = "";
    for (let c = 0; c < 199; ++c) row += random() < 0.35 ? "*" : " ";
    lines.push(row.trimEnd());
  }
  return lines.join("\r\n") + "\r\n";
}
const kRPentomino = "#N R-pentomino\nx = 3, y = 3, rule = B3/S23\nb2o$2ob$bo!\n";  // a place in the universe picture, away from everything drawn

class Driver {
  constructor(page) { this.page = page; this.pointer = null; }
  async at(p) {
    const box = await (await this.page.$("canvas")).boundingBox();
    return [box.x + (p.x + 0.5) * box.width / kWidth, box.y + (p.y + 0.5) * box.height / kHeight];
  }
  async move(p, visit) {
    await this.page.mouse.move(...(await this.at(p)));
    this.pointer = p;
    visit.add(`move ${p.x} ${p.y}`);
  }
  async click(p, visit) {
    await this.page.mouse.click(...(await this.at(p)));
    this.pointer = p;
    visit.add(`click left ${p.x} ${p.y}`);
    await sleep(50);
  }
  async key(name, script, visit) {
    await this.page.keyboard.press(name);
    visit.add(`key ${script}`);
    await sleep(30);
  }
  async generations() { return this.page.evaluate(() => Module._brindlex_generations()); }
  // The count once it stops changing.
  async settledGenerations() {
    let last = await this.generations();
    for (;;) {
      await sleep(150);
      const now = await this.generations();
      if (now === last) return now;
      last = now;
    }
  }
}

// What the page offers for download when act() clicks: the file's bytes.
async function download(context, act, name) {
  const dir = fs.mkdtempSync(path.join(scratch, "downloads-"));
  const browser = context.browser ? context.browser() : context;
  const cdp = await browser.target().createCDPSession();
  const where = context.id ? { browserContextId: context.id } : {};
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir, ...where });
  await act();
  const file = path.join(dir, name);
  for (const end = Date.now() + kWaitMs; !fs.existsSync(file); await sleep(100))
    if (Date.now() > end) throw new Error(`no ${name} downloaded: ${fs.readdirSync(dir).join(", ")}`);
  await cdp.detach();
  return fs.readFileSync(file);
}

// Chromium's processes and what processor time they have used, in seconds,
// by their kind (browser, renderer, gpu-process, utility ...).
function cpuSeconds(rootPid) {
  const tick = 100;  // USER_HZ on Linux
  const children = {}, stats = {};
  for (const p of fs.readdirSync("/proc").filter(d => /^\d+$/.test(d))) {
    try {
      const s = fs.readFileSync(`/proc/${p}/stat`, "utf8");
      const f = s.slice(s.lastIndexOf(")") + 2).split(" ");
      const kind = (fs.readFileSync(`/proc/${p}/cmdline`, "utf8").match(/--type=([a-z-]+)/) || [])[1];
      stats[p] = { kind: kind || "browser", used: (Number(f[11]) + Number(f[12])) / tick };
      (children[f[1]] = children[f[1]] || []).push(p);
    } catch (e) { /* gone */ }
  }
  const byKind = { all: 0 };
  const todo = [String(rootPid)];
  while (todo.length) {
    const p = todo.pop();
    if (stats[p]) {
      byKind[stats[p].kind] = (byKind[stats[p].kind] || 0) + stats[p].used;
      byKind.all += stats[p].used;
    }
    todo.push(...(children[p] || []));
  }
  return byKind;
}

// What an idle page costs over 5 s: chromium's processor time by process,
// the page's main thread, and the pictures drawn meanwhile.
async function idleFigures(page, browser, when) {
  const pid = browser.process().pid;
  const c0 = cpuSeconds(pid), m0 = await page.metrics(), w0 = Date.now();
  const f0 = await page.evaluate(() => window.brindlex.frames);
  await sleep(5000);
  const c1 = cpuSeconds(pid), m1 = await page.metrics();
  const f1 = await page.evaluate(() => window.brindlex.frames);
  const seconds = (Date.now() - w0) / 1000;
  const share = used => `${(100 * used / seconds).toFixed(1)}%`;
  const kinds = Object.keys(c1).filter(k => k !== "all" && c1[k] - (c0[k] || 0) > 0)
                    .map(k => `${k} ${share(c1[k] - (c0[k] || 0))}`).join(", ");
  note(`idle page, ${when}: chromium used ${share(c1.all - c0.all)} of one processor (${kinds}); ` +
       `the page's main thread ${share(m1.TaskDuration - m0.TaskDuration)}, its scripts and the ` +
       `program ${share(m1.ScriptDuration - m0.ScriptDuration)}; ${f1 - f0} pictures drawn ` +
       `(the cursor's blink)`);
}

async function main() {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await puppeteer.launch({
    executablePath: process.env.BRINDLEX_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // Root (CI) cannot use chromium's sandbox.
    args: ["--no-sandbox", "--disable-gpu", "--window-size=900,700"],
  });
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 700 });
  page.on("console", m => { if (m.type() === "error") problems.push("console: " + m.text()); });
  page.on("pageerror", e => problems.push("exception: " + e.message));
  page.on("requestfailed", r => problems.push("request failed: " + r.url()));
  const d = new Driver(page);
  const open = async (query, scale) => {
    const started = Date.now();
    await page.goto(base + "?scale=" + (scale || "1") + (query || ""));
    await page.waitForFunction(() => window.brindlex && window.brindlex.frames > 0,
                               { timeout: kWaitMs });
    return { ms: await page.evaluate(() => window.brindlex.firstFrameMs), started };
  };

  // Visit 1: the title gives way to the command level; a glider drawn with
  // clicks in the magnifier; Go for a second; Write.
  const v1 = new Visit("visit1");
  let firstFrame = null;
  await check("the title, then the command level, as the headless program shows them", async () => {
    firstFrame = (await open()).ms;
    v1.add("frames 600");
    await d.move(kRest, v1);
    await expectPicture(page, v1, "ready", d.pointer);
  });
  await check("a glider drawn with mouse clicks, run with Go for a second, stopped", async () => {
    for (const [r, c] of [[100, 101], [101, 102], [102, 100], [102, 101], [102, 102]])
      await d.click(dot(r, c), v1);
    await expectPicture(page, v1, "drawn", d.pointer);
    const before = await d.settledGenerations();
    await page.focus("canvas");
    await page.keyboard.press("g");
    await sleep(1000);
    await page.keyboard.press("Escape");
    const ran = (await d.settledGenerations()) - before;
    note(`Go ran ${ran} generations in about a second at the default pace`);
    if (ran < 4) throw new Error(`Go ran ${ran} generations`);
    v1.add("key g", `gens ${ran}`, "key Esc");
    await expectPicture(page, v1, "after-go", d.pointer);
  });
  await check("Write keeps glider.kv in the browser's storage", async () => {
    await d.key("w", "w", v1);
    await page.keyboard.type("glider");
    v1.add("type glider");
    await d.key("Enter", "Enter", v1);
    await d.click(pix(90, 90), v1);
    await d.click(pix(140, 140), v1);
    await page.waitForFunction(() => window.brindlex.syncs > 0, { timeout: kWaitMs });
    await expectPicture(page, v1, "written", d.pointer);
    const names = await page.evaluate(() => [...document.querySelectorAll("#files option")].map(o => o.value));
    if (!names.includes("glider.kv")) throw new Error(`the page lists ${names.join(", ") || "no file"}`);
  });
  v1.finish();
  await check("Download gives glider.kv as the headless program wrote it", async () => {
    await page.select("#files", "glider.kv");
    const got = await download(browser, () => page.click("#download"), "glider.kv");
    const want = fs.readFileSync(path.join(v1.dir, "glider.kv"));
    if (!got.equals(want)) throw new Error(`downloaded ${JSON.stringify(got.toString())}`);
  });

  // Visit 2: after a reload, Read Absolute brings the glider back; keys of
  // the keypad and the laptop's Shift+arrows draw beside it; Quit Save.
  const v2 = new Visit("visit2", v1);
  await check("after a reload, Read brings the written pattern back", async () => {
    await open();
    v2.add("frames 600");
    await d.move(kRest, v2);
    await expectPicture(page, v2, "ready", d.pointer);
    await page.focus("canvas");
    for (const k of ["r", "a", "a"]) await d.key(k, k, v2);
    await expectPicture(page, v2, "read-back", d.pointer);
  });
  await check("the keypad without Num Lock and Shift+arrows move the cursor as in the window", async () => {
    await d.key("Insert", "Ins", v2);
    await d.key("Numpad6", "Right", v2);
    await d.key("Insert", "Ins", v2);
    await page.keyboard.down("Shift");
    await d.key("ArrowDown", "0x5032", v2);
    await page.keyboard.up("Shift");
    await d.key("Insert", "Ins", v2);
    await d.key("End", "End", v2);
    await d.key("Insert", "Ins", v2);
    await expectPicture(page, v2, "keys", d.pointer);
  });
  await check("the beep sounds through Web Audio once the page has had a gesture", async () => {
    // Writing over glider.kv asks first, with a beep; Esc declines.
    await d.key("w", "w", v2);
    await page.keyboard.type("glider");
    v2.add("type glider");
    await d.key("Enter", "Enter", v2);
    await expectPicture(page, v2, "overwrite", d.pointer);
    await d.key("Escape", "Esc", v2);
    const want = v2.state().beeps;
    // A resting audio context starts again before the tone sounds.
    await page.waitForFunction(n => window.brindlex.tones >= n, { timeout: 5000 }, want).catch(() => {});
    const got = await page.evaluate(() => {
      const b = window.brindlex;
      return { beeps: b.beeps, tones: b.tones, audio: b.audio && b.audio.state };
    });
    if (!want || got.beeps !== want || got.tones !== want)
      throw new Error(`the program beeped ${got.beeps} times (headless: ${want}), ` +
                      `${got.tones} tones sounded, the audio is ${got.audio}`);
  });
  await check("Quit Save ends the program and the page says so", async () => {
    await d.key("q", "q", v2);
    await page.keyboard.press("s");
    v2.add("key s");
    await page.waitForFunction(() => window.brindlex.ended !== null, { timeout: kWaitMs });
    const shown = await page.evaluate(() => !document.getElementById("ended").hidden &&
                                            window.brindlex.ended);
    if (shown !== 0) throw new Error(`the page shows ${JSON.stringify(shown)}`);
    // Quit leaves a cleared text screen, shown without the pointer.
    const last = await canvasPicture(page);
    fs.writeFileSync(path.join(picturesDir, "visit2-ended-page.png"), last.png);
    if (last.lit.some(v => v)) throw new Error("the canvas still shows a picture after Quit");
  });
  v2.finish();

  // Visit 3: "Start again" reloads; the saved universe is back.
  const v3 = new Visit("visit3", v2);
  await check("Start again: the universe saved by Quit is back", async () => {
    await Promise.all([page.waitForNavigation(), page.click("#again")]);
    await page.waitForFunction(() => window.brindlex && window.brindlex.frames > 0,
                               { timeout: kWaitMs });
    v3.add("frames 600");
    await d.move(kRest, v3);
    await expectPicture(page, v3, "restored", d.pointer);
  });
  await check("Help lists the topics of the help file packed into the page", async () => {
    await page.focus("canvas");
    await d.key("h", "h", v3);
    await expectPicture(page, v3, "help", d.pointer);
    await d.key("Escape", "Esc", v3);
    await expectPicture(page, v3, "help-left", d.pointer);
  });

  // A visitor with nothing stored yet: a pattern opened from a file, placed
  // as Read Absolute places the converted file, then copied and downloaded.
  await check("Open pattern places an RLE file as Read Absolute places it converted; the cut goes out and comes in", async () => {
    const fresh = await browser.createBrowserContext();
    const p = await fresh.newPage();
    p.on("console", m => { if (m.type() === "error") problems.push("console: " + m.text()); });
    p.on("pageerror", e => problems.push("exception: " + e.message));
    await p.setViewport({ width: 900, height: 700 });
    try {
      await p.goto(base + "?scale=1");
      await p.waitForFunction(() => window.brindlex && window.brindlex.frames > 0, { timeout: kWaitMs });
      const o = new Driver(p);
      const opened = new Visit("opened");
      fs.writeFileSync(path.join(scratch, "r-pentomino.rle"), kRPentomino);
      execFileSync(nativeBin, ["--convert", path.join(scratch, "r-pentomino.rle"),
                               path.join(opened.dir, "rpent.kv")], { stdio: "pipe" });
      opened.add("frames 600");
      await o.move(kRest, opened);
      await expectPicture(p, opened, "ready", o.pointer);
      const [chooser] = await Promise.all([p.waitForFileChooser(), p.click("#open")]);
      await chooser.accept([path.join(scratch, "r-pentomino.rle")]);
      opened.add("key r", "key a", "key a");
      await expectPicture(p, opened, "placed", o.pointer);

      // A file no reader takes changes nothing and says why, with two beeps.
      const beeps = await p.evaluate(() => window.brindlex.beeps);
      fs.writeFileSync(path.join(scratch, "broken.rle"), "x = 3, y = 3, rule = B3/S23\nb2o$2ob$bq!\n");
      const [again] = await Promise.all([p.waitForFileChooser(), p.click("#open")]);
      await again.accept([path.join(scratch, "broken.rle")]);
      await p.waitForFunction(n => window.brindlex.beeps >= n + 2, { timeout: kWaitMs }, beeps);
      const after = await canvasPicture(p);
      const before = opened.screen("placed");
      // Above the message line (the last 8 pixel rows), away from the pointer.
      for (let y = kHeight - 8; y < kHeight; ++y)
        for (let x = 0; x < kWidth; ++x) after.lit[y * kWidth + x] = before.lit[y * kWidth + x];
      const changed = differences(after, before, o.pointer);
      fs.writeFileSync(path.join(picturesDir, "opened-refused-page.png"), after.png);
      if (changed) throw new Error(`a refused file changed ${changed} pixels above the message line`);

      // A file far over the 16 MiB a pattern file may have is refused before it is read.
      const huge = path.join(scratch, "huge.rle");
      fs.closeSync(fs.openSync(huge, "w"));
      fs.truncateSync(huge, 2 ** 40);
      const unchanged = await canvasPicture(p);
      const [big] = await Promise.all([p.waitForFileChooser(), p.click("#open")]);
      await big.accept([huge]);
      await p.waitForFunction(() => /over 16 MiB/.test(document.getElementById("status").textContent),
                              { timeout: kWaitMs });
      if (differences(await canvasPicture(p), unchanged, o.pointer))
        throw new Error("a file over 16 MiB changed the picture");

      // Area Copy of what was placed, and "Download cut (RLE)" gives it back.
      await p.focus("canvas");
      await p.keyboard.press("a");
      await p.keyboard.press("c");
      await o.click(pix(90, 90), opened);
      await o.click(pix(110, 110), opened);
      const rle = await download(fresh, () => p.click("#cut"), "cut.rle");
      fs.writeFileSync(path.join(scratch, "cut.rle"), rle);
      const cells = f => {
        const out = path.join(scratch, path.basename(f, ".rle") + ".cells");
        execFileSync(nativeBin, ["--convert", f, out], { stdio: "pipe" });
        return fs.readFileSync(out, "utf8").split("\n").filter(l => !l.startsWith("!")).join("\n");
      };
      const want = cells(path.join(scratch, "r-pentomino.rle"));
      const got = cells(path.join(scratch, "cut.rle"));
      if (got !== want) throw new Error(`the cut came back as ${JSON.stringify(rle.toString())}`);

      // Ctrl+C and Ctrl+V at the command level are the system clipboard's, as in the window.
      await fresh.overridePermissions(new URL(base).origin, ["clipboard-read", "clipboard-write",
                                                            "clipboard-sanitized-write"]);
      const copy = async () => {
        await p.evaluate(() => { window.brindlex.copied = null; });
        await p.focus("canvas");
        await p.keyboard.down("Control");
        await p.keyboard.press("KeyC");
        await p.keyboard.up("Control");
        await p.waitForFunction(() => window.brindlex.copied !== null, { timeout: kWaitMs });
        const text = await p.evaluate(() => navigator.clipboard.readText());
        const file = path.join(scratch, "copied.rle");
        fs.writeFileSync(file, text);
        return cells(file);
      };
      if ((await copy()) !== want) throw new Error("Ctrl+C did not put the cut on the clipboard");
      await p.evaluate(t => navigator.clipboard.writeText(t), kGlider);
      await p.focus("canvas");
      await p.keyboard.down("Control");
      await p.keyboard.press("KeyV", { commands: ["paste"] });
      await p.keyboard.up("Control");
      await sleep(300);
      fs.writeFileSync(path.join(scratch, "glider.rle"), kGlider);
      if ((await copy()) !== cells(path.join(scratch, "glider.rle")))
        throw new Error("Ctrl+V did not take the clipboard's glider into the cut buffer");
    } finally {
      await fresh.close();
    }
  });

  await check("an option of the address is checked as the command line checks it", async () => {
    await page.goto(base + "?speed=fast");
    await page.waitForFunction(() => window.brindlex && window.brindlex.failure, { timeout: kWaitMs });
    const text = await page.evaluate(() => document.getElementById("status").textContent);
    const want = "brindlex: --speed needs a number of generations a second (0 to 1000000)";
    if (text !== want) throw new Error(`the page says "${text}"`);
  });

  await check("the picture scales by whole numbers or to fit, its pixels kept sharp", async () => {
    await page.setViewport({ width: 2000, height: 1400 });
    const sizes = [];
    for (const [scale, want] of [["", [1920, 1200]], ["2", [1280, 800]], ["fit", null]]) {
      await page.goto(base + (scale ? "?scale=" + scale : ""));
      await page.waitForFunction(() => window.brindlex && window.brindlex.frames > 0,
                                 { timeout: kWaitMs });
      const box = await (await page.$("canvas")).boundingBox();
      sizes.push(`${scale || "whole"} ${box.width} x ${box.height}`);
      if (want && (box.width !== want[0] || box.height !== want[1]))
        throw new Error(`scale ${scale || "by default"}: the canvas is ${box.width} x ${box.height}`);
      if (!want && (box.width <= 1920 || Math.abs(box.width / box.height - 1.6) > 0.01))
        throw new Error(`scale=fit: the canvas is ${box.width} x ${box.height}`);
      const shot = readPng(Buffer.from(await page.screenshot({ type: "png", clip: box })));
      if (shot.mixed) throw new Error(`scale ${scale || "by default"}: ${shot.mixed} grey pixels`);
    }
    // At the whole scale of the window's size, the picture is the headless one.
    await page.goto(base);
    await page.waitForFunction(() => window.brindlex && window.brindlex.frames > 0,
                               { timeout: kWaitMs });
    const scaled = new Visit("scaled", v2);
    scaled.add("frames 600");
    await d.move(kRest, scaled);
    await expectPicture(page, scaled, "restored", d.pointer);
    note(`canvas sizes in a 2000 x 1400 window: ${sizes.join(", ")}`);
    await page.setViewport({ width: 900, height: 700 });
  });

  // The figures: Go as fast as it goes in the page beside the native
  // headless program, on the saved universe, and an idle tab's processor use.
  await check("Go with ?speed=0 runs, and an idle page rests", async () => {
    await open("&speed=0");
    await d.move(kRest, new Visit("speed", v2));
    await sleep(3000);  // past the title
    await page.focus("canvas");
    const before = await d.settledGenerations();
    const t0 = Date.now();
    await page.keyboard.press("g");
    await sleep(3000);
    await page.keyboard.press("Escape");
    const gens = (await d.settledGenerations()) - before;
    const pageRate = gens / ((Date.now() - t0) / 1000);
    const native = new Visit("native", v2);
    const n = 200000;
    native.add("frames 600", "key g", `gens ${n}`, "key Esc");
    const n0 = process.hrtime.bigint();
    native.finish();
    const nativeRate = n / (Number(process.hrtime.bigint() - n0) / 1e9);
    note(`Go at speed 0 on the saved glider: page ${Math.round(pageRate)} generations/s, native ` +
         `headless ${Math.round(nativeRate)} generations/s (${n} generations, start-up included)`);
    if (gens <= 0) throw new Error("Go ran no generation");
    // Two windows of 5 s: just after Go, then once the page has settled.
    for (const when of ["just after Go", "5 s later"]) await idleFigures(page, browser, when);
  });
  note(`time to the first frame: ${Math.round(firstFrame)} ms after the page began to load`);

  // Go's speed on a busy universe and on what it becomes: a fresh 35 % soup
  // (its first generations, run again and again from the soup by Undo) and
  // its settled ash, in the page at ?speed=0 beside the native headless
  // program on the same cells and the same generations. The page is timed
  // from the key g to a frame at which it has run the generations asked for,
  // by the count it has at that frame; the native program by its runs less
  // the same runs with one generation for each. The soup's first run warms
  // up both programs (the undo point is saved, the browser compiles the
  // engine for speed) and is not timed.
  await check("Go with ?speed=0 on a 35 % soup and on its ash, beside the native program", async () => {
    const fresh = await browser.createBrowserContext();
    const p = await fresh.newPage();
    p.on("console", m => { if (m.type() === "error") problems.push("console: " + m.text()); });
    p.on("pageerror", e => problems.push("exception: " + e.message));
    await p.setViewport({ width: 900, height: 700 });
    try {
      await p.goto(base + "?scale=1&speed=0");
      await p.waitForFunction(() => window.brindlex && window.brindlex.frames > 0, { timeout: kWaitMs });
      const o = new Driver(p);
      const soup = new Visit("soup");
      fs.writeFileSync(path.join(soup.dir, "soup.kv"), soup35());
      fs.copyFileSync(path.join(soup.dir, "soup.kv"), path.join(scratch, "soup.kv"));
      soup.add("frames 600");
      await o.move(kRest, soup);
      await expectPicture(p, soup, "ready", o.pointer);
      const [chooser] = await Promise.all([p.waitForFileChooser(), p.click("#open")]);
      await chooser.accept([path.join(scratch, "soup.kv")]);
      soup.add("key r", "key a", "key a");
      await expectPicture(p, soup, "placed", o.pointer);
      // Go at speed 0 lets the browser have its turn only when it draws a
      // frame, so the count is taken as each frame is drawn.
      await p.evaluate(() => {
        document.addEventListener("keydown", e => {
          if (e.key !== "g") return;
          window.goPressedAt = performance.now();
          window.goWaited = Module.brindlexWake !== null;  // the program waits for input
        }, true);
        const page = window.brindlex, shown = page.shown;
        page.shown = (y0, y1) => {
          shown(y0, y1);
          const want = window.goWanted;
          if (!want || want.at) return;
          const g = Module._brindlex_generations();
          if (g >= want.n) want.at = { g, t: performance.now() - window.goPressedAt };
        };
      });
      // Runs Go until a frame at which the page has computed `least` more
      // generations: the generations and milliseconds from the key to that
      // frame, and whether the key came while the program waited for input
      // (not for a frame of the magnifier's blink, up to two frames before Go
      // starts, which the headless program never spends).
      const go = async least => {
        await p.focus("canvas");
        const from = await o.settledGenerations();
        await p.evaluate(n => { window.goWanted = { n }; }, from + least);
        await p.keyboard.press("g");
        const at = await (await p.waitForFunction(() => window.goWanted.at,
                                                   { polling: 50, timeout: kWaitMs * 4 })).jsonValue();
        await p.keyboard.press("Escape");
        const stopped = await o.settledGenerations();
        const waited = await p.evaluate(() => window.goWaited);
        return { gens: at.g - from, ms: at.t, ran: stopped - from, waited };
      };
      // A run whose key came during the blink is run again, up to ten times.
      const soupRun = async () => {
        for (let tries = 0; ; ++tries) {
          const r = await go(500);
          await p.keyboard.press("u");
          await o.settledGenerations();
          if (r.waited || tries === 10) return r;
        }
      };
      const warmup = await soupRun();
      const rounds = [];
      for (let i = 0; i < 12; ++i) rounds.push(await soupRun());
      // The ash in three timed runs, one after another (and any run whose key
      // came during the blink, untimed).
      const settle = (await go(20000)).ran;
      const ashRunsAll = [];
      while (ashRunsAll.filter(r => r.waited).length < 3 && ashRunsAll.length < 13)
        ashRunsAll.push(await go(100000));
      const ashes = ashRunsAll.filter(r => r.waited);
      const page = list => list.reduce((a, r) => a + r.gens, 0) / list.reduce((a, r) => a + r.ms, 0) * 1e3;

      // The same generations in the native program, its runs in turn with
      // their one-generation twins, five times; the medians. Each ash run is
      // its timed generations and the ones the page ran after them; a twin
      // runs one generation in place of the timed ones (the ash repeats, so
      // what follows costs the same a few generations later).
      const native = (each, after) => {
        const lines = ["frames 600", "key r", "key a", "key a", "key g", `gens ${warmup.gens}`, "key Esc", "key u"];
        for (const r of rounds) lines.push("key g", `gens ${each(r.gens)}`, "key Esc", "key u");
        lines.push(...after);
        return lines;
      };
      const ashRuns = twin => ["key g", `gens ${settle}`, "key Esc", ...ashRunsAll.flatMap(r => r.waited ? [
        "key g", `gens ${twin ? 1 : r.gens}`, "key Esc",
        ...(r.ran > r.gens ? ["key g", `gens ${r.ran - r.gens}`, "key Esc"] : [])] :
        ["key g", `gens ${r.ran}`, "key Esc"])];
      const runs = {
        soup: native(n => n, []), soupNull: native(() => 1, []),
        ash: native(n => n, ashRuns(false)), ashNull: native(n => n, ashRuns(true)),
      };
      const ms = {};
      for (let i = 0; i < 5; ++i)
        for (const [name, lines] of Object.entries(runs)) {
          fs.writeFileSync(path.join(soup.dir, "s.script"), [...lines, ""].join("\n"));
          const t0 = process.hrtime.bigint();
          execFileSync(nativeBin, ["--headless", "--speed", "0", "--script", "s.script"],
                       { cwd: soup.dir, stdio: "pipe" });
          (ms[name] = ms[name] || []).push(Number(process.hrtime.bigint() - t0) / 1e6);
        }
      const median = v => [...v].sort((a, b) => a - b)[v.length >> 1];
      const soupGens = rounds.reduce((a, r) => a + r.gens, 0);
      const ashGens = ashes.reduce((a, r) => a + r.gens, 0);
      const span = list => `${Math.min(...list.map(r => r.gens))}-${Math.max(...list.map(r => r.gens))}`;
      const figures = [
        ["a fresh 35 % soup", page(rounds), soupGens / Math.max(median(ms.soup) - median(ms.soupNull), 1e-3) * 1e3,
         `${rounds.length} times its first ${span(rounds)} generations, from the soup by Undo`],
        ["its settled ash", page(ashes), ashGens / Math.max(median(ms.ash) - median(ms.ashNull), 1e-3) * 1e3,
         `${ashes.length} times ${span(ashes)} generations, after ${settle} from the soup`],
      ];
      for (const [what, inPage, inNative, how] of figures)
        note(`Go at speed 0 on ${what}: page ${Math.round(inPage)} generations/s, native headless ` +
             `${Math.round(inNative)} generations/s, page/native ${(inPage / inNative).toFixed(2)} (${how})`);
      if (!(soupGens > 0 && ashGens > 0)) throw new Error("Go ran no generation");
      if (![...rounds, ...ashes].every(r => r.waited)) throw new Error("the key g kept coming while the program waited for a frame");
    } finally {
      await fresh.close();
    }
  });

  await check("the served folder holds the page alone", async () => {
    const files = fs.readdirSync(siteDir).sort().join(", ");
    if (files !== "brindlex.js, brindlex.wasm, index.html") throw new Error(`it holds ${files}`);
  });
  await storage.run({ browser, base, check, note, problems });

  await check("the page's console shows no error", async () => {
    if (problems.length) throw new Error(problems.join("; "));
  });

  await browser.close();
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
  const failed = results.filter(r => !r[1]).length;
  console.log(`web: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch(e => {
  console.log("web: the browser test could not run: " + (e && e.stack || e));
  console.log("web: 0 passed, 1 failed");
  process.exit(1);
});
