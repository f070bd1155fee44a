// The game's page in headless Chromium, served with the game's API on one loopback origin.
"use strict";
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { after, before, describe, test } = require("node:test");
const http = require("node:http");
const h = require("./harness.cjs");

// Desktop rounds, recorded here by the desktop build and replayed in the page.
const rounds = [
  ["endless", 1, ["--scene", "InGame", "--mode", "endless"]],
  ["endless", 4, ["--scene", "InGame", "--mode", "endless"]],
  ["mission", 2, ["--scene", "InGame", "--mode", "mission", "--level", "Planet_1_Level_3"]],
  ["mission", 5, ["--scene", "InGame", "--mode", "mission", "--level", "Planet_2_Level_1"]],
];

let server, chromium;
const records = {};
before(async () => {
  const dir = h.tempDir("records");
  for (const [mode, seed, args] of rounds) {
    const file = path.join(dir, `${mode}-${seed}.txt`);
    const { summary } = h.desktop([...args, "--seed", String(seed), "--autoplay", "--seconds", "25", "--record", file]);
    records[`${mode}-${seed}.txt`] = { text: fs.readFileSync(file, "utf8"), summary };
  }
  const files = { "consent.txt": "1 click PrivacyBtn\n" };
  for (const [name, { text }] of Object.entries(records)) files[name] = text;
  server = await h.serve(h.siteWith(files));
  chromium = await h.browser();
});
after(async () => {
  if (chromium) await chromium.close();
  if (server) server.stop();
});

describe("the page", () => {
  test("signs in to the server that served it and keeps the player's progress over a reload", async () => {
    const context = await chromium.createBrowserContext();
    const first = await h.run(context, `${server.origin}/?seconds=14&summary&input=/test/consent.txt`);
    assert.equal(first.code, 0, first.lines.join("\n"));
    assert.deepEqual(first.summary.errors, []);
    // Past the consent and the sign-in: a new player goes on into the first level's tutorial.
    assert.notEqual(first.summary.scene, "Entry", "signed in and left the start-up");
    assert.ok(first.lines.some((l) => l.includes(`ONLINE: backend ${server.origin}`)), first.lines.join("\n"));
    await first.page.close();
    // The consent and the account are in the data folder, which lives in IndexedDB.
    const again = await h.run(context, `${server.origin}/?seconds=8&summary`);
    assert.notEqual(again.summary.scene, "Entry", "the consent was remembered: " + again.lines.join("\n"));
    assert.deepEqual(again.summary.errors, []);
    await again.page.close();
    // A new profile starts on the consent panel again.
    const other = await chromium.createBrowserContext();
    const fresh = await h.run(other, `${server.origin}/?seconds=4&summary`);
    assert.equal(fresh.summary.scene, "Entry");
    await other.close();
    await context.close();
  });

  test("ranks an Endless round started from the menu, with the answers coming on the page's loop", async () => {
    // The rounds here are driven by input scripts, which the backend never ranks; this proxy lets
    // them pass as tapped by a player (the record stays sealed, so the backend still re-plays it).
    const backend = await h.serve(h.siteWith({ "consent.txt": "1 click PrivacyBtn\n", "round.txt": roundScript() }),
                                  ["--clock-allowance", "3600"]);
    const proxy = await asTapped(backend.origin);
    try {
      const context = await chromium.createBrowserContext();
      const first = await h.run(context, `${proxy.origin}/?seconds=6&summary&input=/test/consent.txt`);
      assert.deepEqual(first.summary.errors, [], first.lines.join("\n"));
      // The first-play tutorial counts as done, so the start-up goes on to the menu.
      await first.page.evaluate(() => new Promise((resolve, reject) => {
        const prefs = JSON.parse(new TextDecoder().decode(Module.FS.readFile("/data/prefs.json")));
        for (const key of ["FirstRun", "OnDoneTutorial"]) prefs.values[key] = { type: "string", value: btoa("1") };
        Module.FS.writeFile("/data/prefs.json", JSON.stringify(prefs));
        Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
      }));
      await first.page.close();
      const played = await h.run(context, `${proxy.origin}/?seconds=30&summary&input=/test/round.txt`);
      const log = played.lines.join("\n");
      assert.deepEqual(played.summary.errors, [], log);
      assert.equal(played.summary.scene, "Main", log);
      assert.ok(played.lines.some((l) => l.includes("(asked for ahead)")), log);
      assert.equal(played.summary.ranked, "ranked", `${played.summary.ranked_reason}\n${log}`);
      assert.ok(played.summary.score > 0);
      const board = await leaderboard(backend.origin);
      assert.ok(board.some((e) => e.StatValue === played.summary.score), JSON.stringify(board));
      await context.close();
    } finally {
      proxy.stop();
      backend.stop();
    }
  });

  test("flips the star on a real touch, and the desktop replays the page's round to its summary", async () => {
    const context = await chromium.createBrowserContext();
    const url = `${server.origin}/?scene=InGame&mode=endless&seed=3&seconds=9&summary&window=540x960`;
    const still = await h.run(context, url);
    const touched = await h.run(context, url, {
      during: async (page) => {
        const client = await page.createCDPSession();
        await page.waitForFunction(() => window.Module && Module.calledRun);
        for (let i = 0; i < 6; ++i) {
          await new Promise((r) => setTimeout(r, 900));
          const at = [{ x: 270, y: 600, id: 1 }];
          await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at });
          await new Promise((r) => setTimeout(r, 60));
          await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        }
      },
    });
    assert.equal(touched.code, 0, touched.lines.join("\n"));
    const record = await touched.page.evaluate(() =>
      new TextDecoder().decode(Module.FS.readFile("/data/rounds/last-endless.txt")));
    assert.match(record, /\n\d+ \d+ down 0 /, "the touches reached the game as finger events");
    assert.notDeepEqual(h.outcome(touched.summary), h.outcome(still.summary), "the touches changed the round");
    const file = path.join(h.tempDir("page-round"), "round.txt");
    fs.writeFileSync(file, record);
    const replayed = h.desktop(["--replay", file]);
    assert.deepEqual(h.outcome(replayed.summary), h.outcome(touched.summary));
    await context.close();
  });

  for (const [mode, seed] of rounds) {
    test(`replays the desktop's ${mode} round of seed ${seed} to the desktop's summary`, async () => {
      const name = `${mode}-${seed}.txt`;
      const context = await chromium.createBrowserContext();
      const played = await h.run(context, `${server.origin}/?replay=/test/${name}&headless&summary`);
      assert.equal(played.code, 0, played.lines.join("\n"));
      assert.deepEqual(h.outcome(played.summary), h.outcome(records[name].summary));
      await context.close();
    });
  }

  test("draws the first menu as the desktop does", async () => {
    const dir = h.tempDir("shots");
    // The menu's buttons pulse: the page's picture is compared with the desktop's at several
    // moments, and the closest counts.
    const moments = [1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 2.75, 3];
    const shotArgs = moments.flatMap((t) => ["--screenshot", path.join(dir, `desktop-${t}.png`), "--screenshot-at", String(t)]);
    h.desktop(["--scene", "Main", "--seconds", "3.2", ...shotArgs]);
    const context = await chromium.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
    await page.goto(`${server.origin}/?scene=Main&window=540x960`);
    await page.waitForFunction(() => window.Module && Module.calledRun);
    await new Promise((r) => setTimeout(r, 2500));
    const browserShot = path.join(dir, "browser.png");
    await page.screenshot({ path: browserShot, clip: { x: 0, y: 0, width: 540, height: 960 } });
    await context.close();
    // Anti-aliasing and the menu's moving sparkles differ a little; the layout, art and text must not.
    const differing = (desktopShot) => {
      try {
        return parseFloat(execFileSync("compare", ["-metric", "AE", "-fuzz", "12%", desktopShot, browserShot, "null:"],
                                        { stdio: ["ignore", "ignore", "pipe"] }).toString());
      } catch (e) {
        return parseFloat(e.stderr.toString());
      }
    };
    const share = Math.min(...moments.map((t) => differing(path.join(dir, `desktop-${t}.png`)))) / (540 * 960);
    assert.ok(share < 0.04, `${(share * 100).toFixed(2)} % of the pixels differ (${dir})`);
  });
});

// From the menu's start button, taps that steer the star into a wall, then back to the menu.
function roundScript() {
  let script = "3 click Startbutton\n";
  for (let i = 0; i < 37; ++i) script += `${4.5 + 0.25 * i} tap 270 850\n`;
  return script + "20 click btnBack\n";
}

// A record sealed again after an edit, as the game seals it.
function sealed(body) {
  let sum = 14695981039346656037n;
  for (const byte of Buffer.from(body, "utf8")) sum = ((sum ^ BigInt(byte)) * 1099511628211n) & 0xffffffffffffffffn;
  return `${body}end ${sum.toString(16).padStart(16, "0")}\n`;
}

// Passes everything on to `upstream`; a submitted round's record loses its input-script mark.
async function asTapped(upstream) {
  const server = http.createServer((req, res) => {
    const chunks = [];
    req.on("data", (c) => chunks.push(c));
    req.on("end", () => {
      let body = Buffer.concat(chunks);
      const request = req.url.startsWith("/Client/ExecuteCloudScript") ? JSON.parse(body.toString() || "null") : null;
      if (request && request.FunctionName === "SubmitRankedRound") {
        const record = request.FunctionParameter.Record;
        const lines = record.slice(0, record.lastIndexOf("end ")).split("\n").slice(0, -1);
        request.FunctionParameter.Record = sealed(lines.map((l) => (l === "option script 1" ? "option script " : l))
                                                       .join("\n") + "\n");
        body = Buffer.from(JSON.stringify(request));
      }
      const headers = { ...req.headers, "content-length": body.length };
      const out = http.request(upstream + req.url, { method: req.method, headers }, (answer) => {
        res.writeHead(answer.statusCode, answer.headers);
        answer.pipe(res);
      });
      out.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, stop: () => server.close() };
}

// The League board, as another player reads it.
async function leaderboard(origin) {
  const login = await post(origin, "LoginWithCustomID", { TitleId: "NX7Q2", CustomId: "board-reader", CreateAccount: true });
  const answer = await post(origin, "GetLeaderboard", { StatisticName: "League", StartPosition: 0, MaxResultsCount: 10 },
                            login.data.SessionTicket);
  return answer.data.Leaderboard;
}

async function post(origin, operation, body, ticket) {
  const headers = { "Content-Type": "application/json" };
  if (ticket) headers["X-Authorization"] = ticket;
  const answer = await fetch(`${origin}/Client/${operation}`, { method: "POST", headers, body: JSON.stringify(body) });
  return answer.json();
}
