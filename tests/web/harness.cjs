// What the browser tests share: the site served with the game's API on one loopback origin,
// headless Chromium driven through puppeteer-core, and the desktop game for comparisons.
"use strict";
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const source = path.resolve(__dirname, "../..");
const build = process.env.NUXA_BUILD_DIR || path.join(source, "build");
const site = process.env.NUXA_SITE || path.join(source, "build-web/site");

function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `nuxa-web-${name}-`));
}

// Starts a program and resolves with it and the first match of `pattern` in its stderr.
function startAndWait(program, args, pattern) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { stdio: ["ignore", "ignore", "pipe"] });
    let seen = "";
    const timer = setTimeout(() => reject(new Error(`${program} did not start: ${seen}`)), 15000);
    child.stderr.on("data", (chunk) => {
      seen += chunk;
      const match = seen.match(pattern);
      if (match && timer) {
        clearTimeout(timer);
        resolve({ child, match });
      }
    });
    child.on("exit", (code) => reject(new Error(`${program} ended with ${code}: ${seen}`)));
  });
}

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".txt": "text/plain; charset=utf-8", ".json": "application/json" };

// The site and the API on one origin: `nuxa-backend --web` where this build has it, else a small
// static server here that passes /Client/ on to the backend.
async function serve(root, extra = []) {
  const backend = path.join(build, "nuxa-backend");
  const db = path.join(tempDir("db"), "backend.sqlite");
  const common = ["--db", db, "--title-data", path.join(source, "assets/title-data.json"), "--title-id", "NX7Q2",
                  "--port", "0", ...extra];
  const help = execFileSync(backend, ["--help"]).toString();
  const withWeb = /--web\b/.test(help);
  const { child, match } = await startAndWait(backend, withWeb ? [...common, "--web", root] : common,
                                              /listening on (http:\/\/[0-9.:]+)/);
  const api = match[1];
  if (withWeb) return { origin: api, stop: () => child.kill("SIGTERM") };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    if (url.pathname.startsWith("/Client/")) {
      const out = http.request(api + url.pathname, { method: req.method, headers: req.headers }, (answer) => {
        res.writeHead(answer.statusCode, answer.headers);
        answer.pipe(res);
      });
      req.pipe(out);
      return;
    }
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ""));
    const chosen = url.pathname.endsWith("/") ? path.join(file, "index.html") : file;
    fs.readFile(chosen, (error, bytes) => {
      if (error) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { "Content-Type": types[path.extname(chosen)] || "application/octet-stream" });
      res.end(bytes);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    stop: () => { server.close(); child.kill("SIGTERM"); },
  };
}

// A copy of the built site with the tests' own files under /test/.
function siteWith(files) {
  const root = tempDir("site");
  fs.cpSync(site, root, { recursive: true });
  fs.mkdirSync(path.join(root, "test"));
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(root, "test", name), text);
  return root;
}

function chromiumPath() {
  if (process.env.NUXA_CHROMIUM) return process.env.NUXA_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (set NUXA_CHROMIUM)");
}

async function browser() {
  const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic", "--autoplay-policy=no-user-gesture-required",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
                            userDataDir: tempDir("profile"), protocolTimeout: 180000 });
}

// Opens the page and waits for the run to end; resolves with its summary line (parsed), the
// console's lines and the page.
async function run(context, url, { width = 540, height = 960, during, timeout = 120000 } = {}) {
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("pageerror: " + error.message));
  await page.goto(url);
  if (during) await during(page);
  await page.waitForSelector("body[data-exit-code]", { timeout });
  const code = await page.$eval("body", (b) => Number(b.getAttribute("data-exit-code")));
  const text = await page.$eval("#summary", (e) => e.textContent);
  return { page, code, lines, summary: text ? JSON.parse(text) : null };
}

// The desktop game, headless; resolves with its summary line.
function desktop(args) {
  const dataDir = tempDir("desktop");
  const out = execFileSync(path.join(build, "nuxa-star"), ["--headless", "--data-dir", dataDir, ...args, "--summary"],
                           { env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" } });
  const line = out.toString().trim().split("\n").pop();
  return { summary: JSON.parse(line), dataDir };
}

// The parts of a summary that a replay must reach whatever its frame rate.
function outcome(s) {
  return { scene: s.scene, mode: s.mode, level: s.level, score: s.score, stars: s.stars, crashes: s.crashes,
           continues: s.continues, result: s.result, first_crash: s.first_crash, errors: s.errors };
}

module.exports = { serve, siteWith, browser, run, desktop, outcome, tempDir, build, source };
