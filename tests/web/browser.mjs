// Drives the web build in headless Chromium: serves the folder on loopback,
// loads the start page, starts the production with a click and reports what
// the page did as one JSON line on stdout. Each failure is one line on
// stderr and exit status 1.
//
// node browser.mjs SITE_DIR capture OUT_DIR WxH TIMES plain|neon
//     captures the frames at TIMES (ms, comma-separated) into OUT_DIR
// node browser.mjs SITE_DIR play SECONDS
//     plays with sound from the start page; SECONDS bounds the whole run
// node browser.mjs SITE_DIR start
//     times the page's loading and the first frame after the click
// node browser.mjs SITE_DIR escape
//     starts from the start page with a key and presses Escape
// node browser.mjs SITE_DIR clock
//     plays a few seconds in developer mode, reading the demo time from the
//     window title against the audio clock
// node browser.mjs SITE_DIR no-webgl2
//     opens the start page in a browser without WebGL 2
// PLAYWRIGHT_CORE names the playwright-core module folder.
import { createServer } from "node:http";
import { readFile, writeFile, mkdir } from "node:fs/promises";
import { createRequire } from "node:module";
import path from "node:path";

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE || "playwright-core");

const [site, command, ...rest] = process.argv.slice(2);
const types = {
    ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".png": "image/png", ".txt": "text/plain",
};

// The console of the page open now, shown with a failure.
let consoleLines = [];

function die(text) {
    const last = consoleLines.slice(-30);
    const console = last.length ? `\nthe console's last ${last.length} lines:\n  ${last.join("\n  ")}` : "";
    process.stderr.write(`browser: ${text}${console}\n`);
    process.exit(1);
}

// A static server of the folder on 127.0.0.1, on a port the system picks.
function serve(folder) {
    const server = createServer(async (request, response) => {
        const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        const file = path.join(folder, name === "/" ? "index.html" : path.normalize(name));
        if (!file.startsWith(folder)) {
            response.writeHead(403).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The page with its console and its uncaught errors recorded; the size is
// that of the window the production fills.
async function openPage(browser, url, width, height) {
    const page = await browser.newPage({ viewport: { width, height } });
    const problems = [];
    const lines = [];
    consoleLines = lines;
    page.on("console", (message) => {
        lines.push(`${message.type()}: ${message.text()}`);
        if (message.type() === "error")
            problems.push(message.text());
    });
    page.on("pageerror", (error) => problems.push(String(error)));
    page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById("go").disabled || document.querySelector(".problem"),
                               null, { timeout: 60000 });
    const trouble = await page.evaluate(() => document.querySelector(".problem")?.textContent);
    if (trouble)
        die(`the start page says: ${trouble}`);
    return { page, problems };
}

// Starts with a click on the start button (or a key) and waits for the
// first frame; milliseconds from the gesture to the end of the first frame.
async function startProduction(page, key) {
    if (key)
        await page.keyboard.press(key);
    else
        await page.click("#go");
    await page.waitForFunction(() => window.vella.frames > 0 || window.vella.exitStatus !== null || window.vella.problem,
                               null, { timeout: 60000 });
    const problem = await page.evaluate(() => window.vella.problem);
    if (problem)
        die(`the page says: ${problem}`);
    return page.evaluate(() => window.vella.firstFrameAt - window.vella.startedAt);
}

async function waitForExit(page, seconds) {
    await page.waitForFunction(() => window.vella.exitStatus !== null || window.vella.problem, null,
                               { timeout: seconds * 1000, polling: 500 });
    const problem = await page.evaluate(() => window.vella.problem);
    if (problem)
        die(`the page says: ${problem}`);
    return page.evaluate(() => window.vella.exitStatus);
}

async function programFile(page, name) {
    const bytes = await page.evaluate((file) => {
        try {
            return Array.from(Module.FS.readFile(file));
        } catch {
            return null;
        }
    }, name);
    return bytes && Buffer.from(bytes);
}

function checkConsole(problems) {
    if (problems.length > 0)
        die(`errors on the console:\n  ${problems.join("\n  ")}`);
}

async function capture(browser, base, [outDir, size, times, look]) {
    const [width, height] = size.split("x").map(Number);
    const words = ["--no-dialog", "--windowed", "--mode", size, "--samples", "0", "--capture", "/shots", "--at", times];
    if (look === "neon")
        words.push("--neon");
    const { page, problems } = await openPage(browser, `${base}/?args=${encodeURIComponent(words.join(" "))}`,
                                                     width, height);
    await startProduction(page);
    const status = await waitForExit(page, 900);
    if (status !== 0) {
        const log = (await programFile(page, "/log.txt"))?.toString() ?? "";
        die(`the capture ended with status ${status}; log.txt:\n${log}`);
    }
    await mkdir(outDir, { recursive: true });
    for (const time of times.split(",")) {
        const frame = await programFile(page, `/shots/frame_${time}.png`);
        if (!frame)
            die(`the capture wrote no frame at ${time} ms`);
        await writeFile(path.join(outDir, `frame_${time}.png`), frame);
    }
    checkConsole(problems);
    return { status };
}

// What the viewer does: the start page with its choices, a click on Start,
// the production with sound to its end.
async function play(browser, base, [seconds]) {
    const { page, problems } = await openPage(browser, `${base}/`, 640, 360);
    const picture = await page.evaluate(() => document.querySelector("#form img").naturalWidth);
    if (!picture)
        die("the start page shows no title picture");
    await page.uncheck("#fullscreen");
    const firstFrameMs = await startProduction(page);
    // Each processing event of SDL's audio node runs the program's callback.
    await page.evaluate(() => {
        window.vella.audioCallbacks = 0;
        Module.SDL2.audio.scriptProcessorNode.addEventListener("audioprocess", () => window.vella.audioCallbacks++);
    });
    await page.waitForTimeout(2000);
    const audio = await page.evaluate(() => ({
        state: Module.SDL2?.audioContext?.state,
        callbacks: window.vella.audioCallbacks,
    }));
    if (audio.state !== "running")
        die(`the audio context is ${audio.state}, not running, after the click`);
    if (!(audio.callbacks > 0))
        die("the audio callback did not run after the click");
    const status = await waitForExit(page, Number(seconds));
    const log = (await programFile(page, "/log.txt"))?.toString() ?? "";
    if (status !== 0)
        die(`the production ended with status ${status}; log.txt:\n${log}`);
    checkConsole(problems);
    const frames = await page.evaluate(() => window.vella.frames);
    // Each time the demo's clock had to jump back to the music's position.
    const resyncs = (log.match(/audio out of sync!/g) || []).length;
    return { status, firstFrameMs, frames, audioCallbacks: audio.callbacks, resyncs };
}

// Start-up only: from opening the page to its start button, and from the
// click to the end of the first frame (bench/web_startup.sh).
async function start(browser, base) {
    const opened = Date.now();
    const { page, problems } = await openPage(browser, `${base}/`, 1280, 720);
    const readyMs = Date.now() - opened;
    await page.uncheck("#fullscreen");
    const firstFrameMs = await startProduction(page);
    checkConsole(problems);
    return { readyMs, firstFrameMs };
}

// Started with a key, Escape during the production: it ends, and the start
// page is back.
async function escape(browser, base) {
    const { page, problems } = await openPage(browser, `${base}/`, 640, 360);
    await page.uncheck("#fullscreen");
    await page.evaluate(() => document.activeElement.blur());
    await startProduction(page, "Space");
    await page.waitForFunction(() => window.vella.frames > 10, null, { timeout: 30000 });
    const pressed = Date.now();
    await page.keyboard.press("Escape");
    const status = await waitForExit(page, 10);
    const endedMs = Date.now() - pressed;
    if (status !== 0)
        die(`Escape ended the production with status ${status}`);
    if (!(await page.isVisible("#start")))
        die("the start page is not back after Escape");
    checkConsole(problems);
    return { status, endedMs };
}

// A browser without WebGL 2 (launched so): the start page says why it
// cannot start instead of showing a blank canvas.
async function noWebGL2(browser, base) {
    const page = await browser.newPage();
    await page.goto(`${base}/`);
    const shown = await page.evaluate(() => ({
        text: document.getElementById("status").textContent,
        problem: document.getElementById("status").className === "problem",
        disabled: document.getElementById("go").disabled,
    }));
    if (!shown.problem || !shown.text.includes("WebGL 2") || !shown.disabled)
        die(`without WebGL 2 the start page shows "${shown.text}"`);
    return shown;
}

// The demo time (developer mode puts it in the title) against the audio
// clock over a few seconds of play.
async function clock(browser, base) {
    const words = ["--no-dialog", "--windowed", "--mode", "640x360", "--samples", "0", "--developer"];
    const { page, problems } = await openPage(browser, `${base}/?args=${encodeURIComponent(words.join(" "))}`,
                                                     640, 360);
    await startProduction(page);
    const sample = () => page.evaluate(() => ({
        demo: Number((/time = (-?\d+)/.exec(document.title) || [])[1]),
        audio: Module.SDL2.audioContext.currentTime * 1000,
    }));
    await page.waitForTimeout(1000);
    const first = await sample();
    await page.waitForTimeout(4000);
    const last = await sample();
    checkConsole(problems);
    return { demoMs: last.demo - first.demo, audioMs: last.audio - first.audio };
}

const commands = { capture, play, start, escape, clock, "no-webgl2": noWebGL2 };
if (!commands[command])
    die(`unknown command ${command}`);
const server = await serve(path.resolve(site));
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
    executablePath: process.env.VELLA_CHROMIUM || "/usr/bin/chromium",
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist"]
        .concat(command === "no-webgl2" ? ["--disable-webgl2"] : []),
});
try {
    const result = await commands[command](browser, base, rest);
    process.stdout.write(JSON.stringify(result) + "\n");
} catch (error) {
    die(String(error.stack || error));
} finally {
    await browser.close();
    server.close();
}
