// See bench/web.sh.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { execFileSync } = require("node:child_process");
const h = require("../tests/web/harness.cjs");

function row(what, browser, desktop, target) {
  console.log(`${what.padEnd(34)} ${String(browser).padStart(14)} ${String(desktop).padStart(14)}   ${target}`);
}

(async () => {
  const site = process.env.NUXA_SITE;
  let raw = 0, packed = 0;
  for (const name of fs.readdirSync(site)) {
    const bytes = fs.readFileSync(path.join(site, name));
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  const exe = fs.statSync(path.join(h.build, "nuxa-star")).size;
  const exePacked = zlib.gzipSync(fs.readFileSync(path.join(h.build, "nuxa-star")), { level: 9 }).length;

  const recordFile = path.join(h.tempDir("bench"), "endless-60.txt");
  h.desktop(["--scene", "InGame", "--mode", "endless", "--seed", "7", "--autoplay", "--seconds", "60",
             "--record", recordFile]);
  const started = process.hrtime.bigint();
  const native = h.desktop(["--replay", recordFile]);
  const nativeMs = Number(process.hrtime.bigint() - started) / 1e6;

  const server = await h.serve(h.siteWith({ "endless-60.txt": fs.readFileSync(recordFile, "utf8") }));
  const chromium = await h.browser();
  try {
    const firsts = [];
    for (let i = 0; i < 3; ++i) {
      const context = await chromium.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
      await page.goto(`${server.origin}/?scene=Main&window=540x960`);
      await page.waitForFunction(() => window.nuxaFirstFrameMs !== undefined, { timeout: 60000 });
      firsts.push(await page.evaluate(() => window.nuxaFirstFrameMs));
      await context.close();
    }
    const times = [];
    let same = true;
    for (let i = 0; i < 2; ++i) {
      const context = await chromium.createBrowserContext();
      const t0 = Date.now();
      const played = await h.run(context, `${server.origin}/?replay=/test/endless-60.txt&headless&summary`);
      times.push(Date.now() - t0);
      same = same && JSON.stringify(h.outcome(played.summary)) === JSON.stringify(h.outcome(native.summary));
      await context.close();
    }
    const mb = (n) => (n / 1048576).toFixed(2) + " MB";
    console.log(`${"".padEnd(34)} ${"browser".padStart(14)} ${"desktop".padStart(14)}   target`);
    row("transfer size, gzip -9", mb(packed), mb(exePacked), "browser <= 6 MB");
    row("size unpacked", mb(raw), mb(exe), "");
    row("navigation to first frame (best)", Math.min(...firsts).toFixed(0) + " ms", "-", "< 2000 ms");
    const best = Math.min(...times);
    row("60 s Endless replay (best of 2)", best + " ms", nativeMs.toFixed(0) + " ms",
        `browser within 3x: ${(best / nativeMs).toFixed(2)}x`);
    row("replay reached the desktop summary", same ? "yes" : "NO", "", "");
  } finally {
    await chromium.close();
    server.stop();
  }
})().catch((e) => { console.error(e); process.exit(1); });
