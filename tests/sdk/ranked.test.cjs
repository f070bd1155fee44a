// The hosted backend's official Node SDK, unchanged, plays a ranked round against nuxa-backend
// over HTTPS: sign-in, StartRankedRound, a round of the game with the round seed it gave,
// SubmitRankedRound, and the league.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { promisify } = require("node:util");

const root = path.resolve(__dirname, "../..");
const build = path.resolve(root, process.env.NUXA_BUILD_DIR || "build");
const titleId = "NX7Q2";

// The certificate is made by run.sh and trusted through NODE_EXTRA_CA_CERTS, which Node reads
// only at its start.
const certificate = process.env.NUXA_SDK_TEST_CERT;
const key = process.env.NUXA_SDK_TEST_KEY;

// Starts the backend on a free port and resolves with its HTTPS address once it listens.
function startBackend(dir) {
  const backend = spawn(path.join(build, "nuxa-backend"), [
    "--db", path.join(dir, "db.sqlite"),
    "--title-data", path.join(root, "assets/title-data.json"),
    "--title-id", titleId,
    "--port", "0",
    "--tls-cert", certificate,
    "--tls-key", key,
    // A headless round finishes in a fraction of its length.
    "--clock-allowance", "3600",
  ], { stdio: ["ignore", "pipe", "pipe"] });
  let log = "";
  const listening = new Promise((resolve, reject) => {
    const read = (chunk) => {
      log += chunk;
      const found = /listening on https:\/\/[^:\s]+:(\d+)/.exec(log);
      if (found) resolve(Number(found[1]));
    };
    backend.stdout.on("data", read);
    backend.stderr.on("data", read);
    backend.on("exit", (code) => reject(new Error(`nuxa-backend ended (${code}):\n${log}`)));
  });
  return { backend, listening, log: () => log };
}

// 64-bit FNV-1a, the record's checksum.
function fnv1a64(text) {
  let value = 0xcbf29ce484222325n;
  for (const byte of Buffer.from(text, "utf8")) {
    value = BigInt.asUintN(64, (value ^ BigInt(byte)) * 0x100000001b3n);
  }
  return value.toString(16).padStart(16, "0");
}

// A record as a person's taps make it: the same events, without the script that made them here.
function asTapped(record) {
  const body = record.slice(0, record.lastIndexOf("end "));
  const edited = body.split("\n").map((line) => (line === "option script 1" ? "option script " : line)).join("\n");
  return edited + "end " + fnv1a64(edited) + "\n";
}

// Plays an Endless round on `seed` with timed taps, offline; returns its record and summary.
function play(dir, seed, name) {
  const record = path.join(dir, `${name}.txt`);
  const output = execFileSync(path.join(build, "nuxa-star"), [
    "--headless", "--scene", "InGame", "--mode", "endless", "--seed", String(seed), "--seconds", "60",
    "--input", path.join(root, "tests/apps/scripts/endless-taps-crash.txt"),
    "--record", record, "--summary", "--data-dir", path.join(dir, name),
  ], {
    cwd: dir,
    env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy", SDL_RENDER_DRIVER: "software" },
    encoding: "utf8",
  });
  const line = output.split("\n").reverse().find((l) => l.startsWith("{"));
  return { record: fs.readFileSync(record, "utf8"), summary: JSON.parse(line) };
}

test("the official SDK plays a ranked round against our backend", async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "nuxa-sdk-"));
  const server = startBackend(dir);
  t.after(() => {
    server.backend.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  const port = await server.listening;

  const { PlayFab, PlayFabClient } = require("playfab-sdk");
  PlayFab.settings.titleId = titleId;
  // The SDK takes a full address in place of its own host name when it starts with "http".
  PlayFab.settings.productionUrl = `https://localhost:${port}`;
  const client = {};
  for (const call of ["LoginWithCustomID", "ExecuteCloudScript", "GetLeaderboard", "UpdatePlayerStatistics"])
    client[call] = promisify(PlayFabClient[call]);

  const login = await client.LoginWithCustomID({ CustomId: `sdk-${process.pid}`, CreateAccount: true });
  assert.ok(login.data.SessionTicket);
  assert.equal(login.data.NewlyCreated, true);

  const run = async (FunctionName, FunctionParameter) => {
    const answer = await client.ExecuteCloudScript({ FunctionName, FunctionParameter });
    assert.equal(answer.data.FunctionName, FunctionName);
    assert.equal(answer.data.Error, undefined, JSON.stringify(answer.data.Error));
    return answer.data.FunctionResult;
  };
  const start = async () => {
    const round = await run("StartRankedRound", { Mode: "endless" });
    assert.equal(typeof round.Token, "string");
    assert.equal(typeof round.Seed, "number");
    return round;
  };

  await t.test("an honest round is ranked with the score the game showed", async () => {
    const round = await start();
    const played = play(dir, round.Seed, "honest");
    assert.ok(played.summary.score > 0, JSON.stringify(played.summary));
    const result = await run("SubmitRankedRound",
                             { Token: round.Token, Record: asTapped(played.record), Score: played.summary.score });
    assert.equal(result.Status, "ranked", result.Reason);
    assert.equal(result.Score, played.summary.score);
    const board = await client.GetLeaderboard({ StatisticName: "League", StartPosition: 0 });
    assert.ok(board.data.Leaderboard.some((entry) => entry.PlayFabId === login.data.PlayFabId &&
                                                     entry.StatValue === played.summary.score),
              JSON.stringify(board.data.Leaderboard));
  });

  await t.test("a round that claims more than it scored is rejected, with the reason", async () => {
    const round = await start();
    const played = play(dir, round.Seed, "claims-more");
    const claimed = played.summary.score + 1000;
    const result = await run("SubmitRankedRound", { Token: round.Token, Record: asTapped(played.record), Score: claimed });
    assert.equal(result.Status, "rejected");
    assert.equal(result.Reason, `the re-play scores ${played.summary.score}, not the ${claimed} the round claims`);
  });

  await t.test("a statistic posted by the client itself is refused with the hosted API's error", async () => {
    await assert.rejects(client.UpdatePlayerStatistics({ Statistics: [{ StatisticName: "League", Value: 2147483647 }] }),
                         (error) => error.errorCode === 1082 && error.error === "APINotEnabledForGameClientAccess");
  });
});
