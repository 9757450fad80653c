// SPDX-License-Identifier: MIT
// The page's files where they are shared and where they fail: two tabs of one
// address writing one after the other, a reload in the middle of a write, a
// second address with files of its own, a store whose quota is spent, and the
// page's messages about the options and files it refuses. Used by web_test.js.
"use strict";

const kWaitMs = 30000;
const sleep = ms => new Promise(r => setTimeout(r, ms));
const pix = (r, c) => ({ x: 2 * c + 1, y: r + 1 });

// A tab of the page in the given browser context, at the command level.
async function openTab(context, url, problems) {
  const tab = await context.newPage();
  await tab.setViewport({ width: 900, height: 700 });
  tab.on("pageerror", e => problems.push("exception: " + e.message));
  await tab.goto(url);
  await ready(tab);
  return tab;
}

// Past the title (a key ends it; Del only centres the magnifier).
async function ready(tab) {
  await tab.bringToFront();
  await tab.waitForFunction(() => window.brindlex && window.brindlex.frames > 0 &&
                                  typeof Module._brindlex_command_level === "function",
                            { timeout: kWaitMs });
  await tab.focus("canvas");
  await tab.keyboard.press("Delete");
  await tab.waitForFunction(() => Module._brindlex_command_level() === 1, { timeout: kWaitMs });
}

async function clickCell(tab, r, c) {
  const box = await (await tab.$("canvas")).boundingBox();
  const p = pix(r, c);
  await tab.mouse.click(box.x + (p.x + 0.5) * box.width / 640, box.y + (p.y + 0.5) * box.height / 200);
  await taken(tab);
}

// Until the program has taken every key and press sent: it reads keys and
// presses apart, and two presses before it looks count as one.
const taken = tab =>
  tab.waitForFunction(() => Module._brindlex_input_pending() === 0, { timeout: kWaitMs });

// Write of the rectangle (90, 90) to (bottom, right) under name, answering
// "Overwrite?" when the file is there; the last click is left to finish().
async function startWrite(tab, name, bottom, right) {
  // Keys go to the tab in front, as they do for a person.
  await tab.bringToFront();
  await tab.focus("canvas");
  // The program asks "File exists, Overwrite" of any file the store has, this
  // tab's or another's.
  const exists = await tab.evaluate(async n => (await window.brindlex.storedNames()).includes(n),
                                    name + ".kv");
  await tab.keyboard.press("w");
  await tab.keyboard.type(name);
  await tab.keyboard.press("Enter");
  if (exists) await tab.keyboard.press("Enter");  // y
  await taken(tab);
  await clickCell(tab, 90, 90);
  return () => clickCell(tab, bottom, right);
}

// A whole Write; the file's bytes as the tab wrote them.
async function write(tab, name, bottom, right) {
  const before = await tab.evaluate(() => window.brindlex.syncs + window.brindlex.storeFailures);
  const finish = await startWrite(tab, name, bottom, right);
  await finish();
  await tab.waitForFunction(n => window.brindlex.syncs + window.brindlex.storeFailures > n,
                            { timeout: kWaitMs }, before);
  await tab.waitForFunction(() => Module._brindlex_command_level() === 1, { timeout: kWaitMs });
  return tab.evaluate(n => { try { return FS.readFile("/files/" + n, { encoding: "utf8" }); }
                             catch (e) { return null; } }, name + ".kv");
}

// What the store of the tab's address holds, as { name: text }.
async function stored(tab) {
  return tab.evaluate(async () => {
    const out = {};
    for (const name of await window.brindlex.storedNames())
      out[name] = new TextDecoder().decode(await window.brindlex.storedBytes(name));
    return out;
  });
}
const downloadList = tab =>
  tab.evaluate(() => [...document.querySelectorAll("#files option")].map(o => o.value));
const statusOf = tab => tab.evaluate(() => {
  const s = document.getElementById("status");
  return { text: s.textContent, red: s.className === "failed" };
});

async function run({ browser, base, check, note, problems }) {
  const origin = new URL(base).origin;

  await check("two tabs of one address keep each other's files, and a tab sees the other's when it lists them", async () => {
    const context = await browser.createBrowserContext();
    try {
      const a = await openTab(context, base, problems);
      const b = await openTab(context, base, problems);
      const kept = {};
      kept["froma.kv"] = await write(a, "froma", 100, 100);
      kept["fromb.kv"] = await write(b, "fromb", 110, 120);
      const c = await openTab(context, base, problems);
      await c.waitForFunction(() => document.querySelectorAll("#files option").length >= 2,
                              { timeout: kWaitMs }).catch(() => {});
      const listed = await downloadList(c);
      if (!listed.includes("froma.kv") || !listed.includes("fromb.kv"))
        throw new Error(`a third tab lists ${listed.join(", ") || "nothing"}`);
      // Read's list in tab A brings in what B wrote after A had started.
      await a.bringToFront();
      await a.focus("canvas");
      await a.keyboard.press("r");
      await a.keyboard.press("a");
      await a.waitForFunction(() => FS.readdir("/files").includes("fromb.kv"), { timeout: kWaitMs });
      await a.keyboard.press("Escape");
      await a.waitForFunction(() => Module._brindlex_command_level() === 1, { timeout: kWaitMs });
      // A's Quit Save, then another write from B: nothing of either is lost.
      await a.keyboard.press("q");
      await a.keyboard.press("s");
      await a.waitForFunction(() => window.brindlex.ended !== null, { timeout: kWaitMs });
      kept["brindlex.sav"] = await a.evaluate(() => FS.readFile("/files/brindlex.sav", { encoding: "utf8" }));
      kept["fromb2.kv"] = await write(b, "fromb2", 120, 130);
      const d = await openTab(context, base, problems);
      const now = await stored(d);
      for (const [name, text] of Object.entries(kept))
        if (now[name] !== text) throw new Error(`${name} is ${now[name] === undefined ? "gone" : "changed"}`);
      if (!(await d.evaluate(() => FS.readdir("/files"))).includes("brindlex.sav"))
        throw new Error("a new tab does not start with brindlex.sav");
      // Two writes of one name: the later is kept, whole.
      await write(b, "same", 100, 100);
      const later = await write(d, "same", 130, 140);
      const same = (await stored(c))["same.kv"];
      if (same !== later) throw new Error(`same.kv is ${JSON.stringify(same)}, not the later write`);
      note(`two tabs: the store holds ${Object.keys(now).sort().join(", ")}`);
    } finally {
      await context.close();
    }
  });

  await check("a reload in the middle of a write leaves the file whole, old or new, and the others untouched", async () => {
    const context = await browser.createBrowserContext();
    try {
      const tab = await openTab(context, base, problems);
      const other = await write(tab, "other", 95, 95);
      await write(tab, "race", 100, 100);
      const seen = [];
      for (const [i, delay] of [0, 1, 3, 8, 20, 50].entries()) {
        const finish = await startWrite(tab, "race", 101 + i, 101 + i);
        await finish();
        if (delay) await sleep(delay);
        await tab.reload();
        await ready(tab);
        const now = await stored(tab);
        if (now["other.kv"] !== other) throw new Error(`after a reload ${delay} ms into a write other.kv is lost`);
        const race = now["race.kv"];
        const header = race && race.split(/\r?\n/)[0];
        // Whole: the header's rectangle and exactly its rows.
        const m = header && header.match(/^@ 90, 90 - (\d+), (\d+)$/);
        const rows = race ? race.split("\r\n").length - 2 : -1;
        if (!m || rows !== Number(m[1]) - 90 + 1)
          throw new Error(`after a reload ${delay} ms into a write race.kv is ${JSON.stringify(race)}`);
        seen.push(`${delay} ms: ${m[1] - 90 + 1} rows`);
      }
      note(`reloads during a write kept race.kv whole: ${seen.join("; ")}`);
    } finally {
      await context.close();
    }
  });

  await check("another address of the same origin has files of its own", async () => {
    const context = await browser.createBrowserContext();
    try {
      const root = await openTab(context, base, problems);
      await write(root, "atroot", 100, 100);
      const sub = await openTab(context, base.replace(/index\.html$/, "sub/index.html"), problems);
      const there = await stored(sub);
      if (Object.keys(there).length) throw new Error(`/sub/ sees ${Object.keys(there).join(", ")}`);
      await write(sub, "atsub", 100, 100);
      const here = Object.keys(await stored(root));
      if (here.includes("atsub.kv")) throw new Error(`/ sees /sub/'s atsub.kv`);
      const names = await Promise.all([root, sub].map(t => t.evaluate(() => window.brindlex.storeName)));
      const says = await root.evaluate(() => document.getElementById("kept").textContent);
      if (!/private window/.test(says) || !/address/.test(says)) throw new Error(`the page says "${says}"`);
      note(`stores: ${names.map(n => JSON.stringify(n)).join(" and ")}`);
    } finally {
      await context.close();
    }
  });

  await check("a full store fails Write and Quit Save as a full disk does, and the program goes on", async () => {
    // The quota override holds for the browser's own storage (a private
    // context's is in memory), and for a store opened after it is set.
    const tab = await browser.newPage();
    await tab.setViewport({ width: 900, height: 700 });
    const cdp = await tab.target().createCDPSession();
    try {
      await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
      await tab.goto(base);
      await ready(tab);
      const beeps = await tab.evaluate(() => window.brindlex.beeps);
      const text = await write(tab, "full", 197, 198);
      const failures = await tab.evaluate(() => window.brindlex.storeFailures);
      if (failures !== 1) throw new Error(`${failures} store failures`);
      let said = await statusOf(tab);
      if (!said.red || !/^The browser did not keep full\.kv: /.test(said.text))
        throw new Error(`the page says "${said.text}"`);
      // "Write FAILED" between its two beeps; the folder is what the browser keeps.
      await tab.waitForFunction(n => window.brindlex.beeps >= n + 2, { timeout: kWaitMs }, beeps);
      if (text !== null) throw new Error("full.kv is still in the folder though not kept");
      note(`a full store: "${said.text}"`);
      // Quit Save fails the same way: the program stays, and the page says so.
      await tab.keyboard.press("q");
      await tab.keyboard.press("s");
      await tab.waitForFunction(() => window.brindlex.storeFailures === 2, { timeout: kWaitMs });
      await tab.waitForFunction(() => Module._brindlex_command_level() === 1, { timeout: kWaitMs });
      said = await statusOf(tab);
      const ended = await tab.evaluate(() => window.brindlex.ended);
      if (ended !== null || !/did not keep brindlex\.sav/.test(said.text))
        throw new Error(`after a failed Quit Save the program ${ended === null ? "runs" : "ended"} and the page says "${said.text}"`);
      // With room again, the next visit keeps what it writes.
      await cdp.send("Storage.overrideQuotaForOrigin", { origin });
      await tab.reload();
      await ready(tab);
      await write(tab, "after", 100, 100);
      await tab.keyboard.press("q");
      await tab.keyboard.press("s");
      await tab.waitForFunction(() => window.brindlex.ended !== null, { timeout: kWaitMs });
      const names = Object.keys(await stored(tab));
      if (!names.includes("after.kv") || !names.includes("brindlex.sav") || names.includes("full.kv"))
        throw new Error(`the store holds ${names.join(", ")}`);
    } finally {
      await cdp.send("Storage.overrideQuotaForOrigin", { origin }).catch(() => {});
      await cdp.detach().catch(() => {});
      await tab.close();
    }
  });

  await check("the files an earlier version kept for the whole origin come into a new address's store", async () => {
    const context = await browser.createBrowserContext();
    try {
      const tab = await context.newPage();
      // A page of the origin that is not Brindlex, to leave the old database as that version did.
      const other = new URL("/another-page.html", base).href;
      await tab.setRequestInterception(true);
      tab.on("request", r => r.url() === other
                               ? r.respond({ status: 200, contentType: "text/html", body: "<p>another page</p>" })
                               : r.continue());
      await tab.goto(other);
      const old = "@ 100, 100 - 100, 102\r\n* *\r\n";
      await tab.evaluate(text => new Promise((resolve, reject) => {
        const r = indexedDB.open("/files", 21);
        r.onupgradeneeded = () => r.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp");
        r.onerror = () => reject(r.error);
        r.onsuccess = () => {
          const t = r.result.transaction("FILE_DATA", "readwrite");
          const files = t.objectStore("FILE_DATA");
          files.put({ timestamp: new Date(), mode: 0o40755 }, "/files");
          files.put({ timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) },
                    "/files/old.kv");
          t.oncomplete = () => { r.result.close(); resolve(); };
          t.onabort = () => reject(t.error);
        };
      }), old);
      await tab.goto(base);
      await ready(tab);
      const now = await stored(tab);
      if (now["old.kv"] !== old) throw new Error(`the new store holds ${JSON.stringify(now)}`);
      if (!(await downloadList(tab)).includes("old.kv")) throw new Error("the Download list lacks old.kv");
    } finally {
      await context.close();
    }
  });

  await check("the page names the options that are not for it", async () => {
    const tab = await browser.newPage();
    try {
      for (const [query, want] of [
        ["?headless", "brindlex: --headless is not for the page: a page has no input script"],
        ["?convert=a.rle", "brindlex: --convert is not for the page: a page converts no files: use brindlex --convert"],
        ["?script=s.txt", "brindlex: --script is not for the page: a page has no input script"],
        ["?search=a.search", "brindlex: --search is not for the page: a page runs no searches: use brindlex --search"],
        ["?bogus=1", "brindlex: unknown option --bogus"],
      ]) {
        await tab.goto(base + query);
        await tab.waitForFunction(() => window.brindlex && window.brindlex.failure, { timeout: kWaitMs });
        const got = (await statusOf(tab)).text;
        if (got !== want) throw new Error(`${query}: the page says "${got}"`);
      }
    } finally {
      await tab.close();
    }
  });

  await check("an opened file is called by its own name, whole however long, and a refusal clears on the next success", async () => {
    const context = await browser.createBrowserContext();
    try {
      const tab = await openTab(context, base, problems);
      const open = (name, text) => tab.evaluate((n, t) => {
        const chooser = document.getElementById("chooser");
        const files = new DataTransfer();
        files.items.add(new File([t], n));
        chooser.files = files.files;
        chooser.dispatchEvent(new Event("change"));
      }, name, text);
      const long = "漢".repeat(196) + ".rle";
      await open(long, "x = 3, y = 3, rule = B3/S23\nbo$2bo$3q!\n");
      await tab.waitForFunction(() => document.getElementById("status").className === "failed",
                                { timeout: kWaitMs });
      let said = await statusOf(tab);
      if (!said.text.startsWith("brindlex: " + long) || /uploads/.test(said.text))
        throw new Error(`a refused file is called "${said.text}"`);
      const placed = await tab.evaluate(() => Module._brindlex_generations());
      await open(long, "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
      await tab.waitForFunction(() => document.getElementById("status").textContent === "",
                                { timeout: kWaitMs });
      said = await statusOf(tab);
      if (said.red) throw new Error(`after a placed file the page says "${said.text}"`);
      note(`a refused file: the page called it by its ${long.length}-character name (${placed} generations before)`);
    } finally {
      await context.close();
    }
  });
}

module.exports = { run };
