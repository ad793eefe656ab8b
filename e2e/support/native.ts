// The real desktop program under Xvfb, driven through WebKitWebDriver.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

/** The W3C WebDriver key that names an element in scripts' arguments. */
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export const NATIVE_BINARY = resolve(import.meta.dirname, '../../build/native/host/solvane');

/** A port nobody listens on at this moment, chosen by the system. */
export async function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => done(port));
    });
  });
}

async function waitFor<T>(what: string, probe: () => Promise<T | undefined>, ms = 20_000): Promise<T> {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`délai dépassé : ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** A display, a driver and a data folder shared by the program's runs in one suite. */
export class NativeHarness {
  readonly dataFolder = mkdtempSync(join(tmpdir(), 'solvane-natif-'));
  private xvfb?: ChildProcess;
  private driver?: ChildProcess;
  private driverUrl = '';
  display = '';
  /** The sharing port the program tries first: free when the suite started, never the product's 47820. */
  teamPort = 0;

  /** `env` adds to the program's environment (a search path with stand-ins, a CA bundle). */
  async start(env: Record<string, string> = {}): Promise<void> {
    if (!existsSync(NATIVE_BINARY)) throw new Error(`programme absent : ${NATIVE_BINARY} (scripts/build)`);
    const display = `:${90 + Math.floor(Math.random() * 400)}`;
    this.display = display;
    this.xvfb = spawn('Xvfb', [display, '-screen', '0', '1280x800x24', '-nolisten', 'tcp'], {
      stdio: 'ignore',
    });
    await waitFor('écran virtuel', async () => (existsSync(`/tmp/.X11-unix/X${display.slice(1)}`) ? true : undefined));
    const port = await freePort();
    this.teamPort = await freePort();
    this.driver = spawn('WebKitWebDriver', [`--port=${port}`], {
      stdio: 'ignore',
      env: {
        ...process.env,
        DISPLAY: display,
        SOLVANE_AUTOMATISATION: '1',
        LOCALAPPDATA: this.dataFolder,
        USERPROFILE: join(this.dataFolder, 'profil'),
        SOLVANE_PORT_EQUIPE: String(this.teamPort),
        ...env,
      },
    });
    this.driverUrl = `http://127.0.0.1:${port}`;
    await waitFor('WebKitWebDriver', async () => ((await fetch(`${this.driverUrl}/status`)).ok ? true : undefined));
  }

  /** Starts the program (a fresh process) and answers a session on its window. */
  async launch(binary = NATIVE_BINARY): Promise<NativeSession> {
    const answer = await this.request('POST', '/session', {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: [] } },
      },
    });
    const id = (answer as { sessionId: string }).sessionId;
    const session = new NativeSession(this, id);
    await waitFor('page de démarrage', async () =>
      (await session.execute<string>('return document.readyState')) === 'complete' ? true : undefined,
    );
    return session;
  }

  async request(method: string, path: string, body?: unknown): Promise<unknown> {
    const response = await fetch(`${this.driverUrl}${path}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await response.json()) as { value: unknown };
    if (!response.ok) throw new Error(`WebDriver ${method} ${path} : ${JSON.stringify(json.value)}`);
    return json.value;
  }

  /** The titles of the top-level windows on the virtual display, as the X server knows them. */
  windowTitles(): string[] {
    const tree = execFileSync('xwininfo', ['-root', '-tree', '-display', this.display], { encoding: 'utf8' });
    return [...tree.matchAll(/^\s+0x[0-9a-f]+ "(.*)":/gm)].map((m) => m[1] ?? '');
  }

  async stop(): Promise<void> {
    this.driver?.kill();
    this.xvfb?.kill();
    rmSync(this.dataFolder, { recursive: true, force: true });
  }
}

export class NativeSession {
  constructor(
    private readonly harness: NativeHarness,
    readonly id: string,
  ) {}

  title(): Promise<string> {
    return this.harness.request('GET', `/session/${this.id}/title`) as Promise<string>;
  }

  url(): Promise<string> {
    return this.harness.request('GET', `/session/${this.id}/url`) as Promise<string>;
  }

  execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.harness.request('POST', `/session/${this.id}/execute/sync`, { script, args }) as Promise<T>;
  }

  /** Runs an async function body; its last argument is the callback to call with the result. */
  executeAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.harness.request('POST', `/session/${this.id}/execute/async`, { script, args }) as Promise<T>;
  }

  /** An element found by XPath, waiting for it to appear. */
  async waitForXPath(xpath: string, ms = 20_000): Promise<string> {
    const deadline = Date.now() + ms;
    for (;;) {
      const found = (await this.harness
        .request('POST', `/session/${this.id}/elements`, { using: 'xpath', value: xpath })
        .catch(() => [])) as Record<string, string>[];
      const first = found[0];
      if (first) return Object.values(first)[0] ?? '';
      if (Date.now() > deadline) throw new Error(`élément introuvable : ${xpath}`);
      await new Promise((r) => setTimeout(r, 150));
    }
  }

  async click(element: string): Promise<void> {
    await this.harness.request('POST', `/session/${this.id}/element/${element}/click`, {});
  }

  async clear(element: string): Promise<void> {
    await this.harness.request('POST', `/session/${this.id}/element/${element}/clear`, {});
  }

  /** Types into an element with real key events. */
  async type(element: string, text: string): Promise<void> {
    await this.harness.request('POST', `/session/${this.id}/element/${element}/value`, { text });
  }

  async windowSize(): Promise<{ width: number; height: number }> {
    return this.harness.request('GET', `/session/${this.id}/window/rect`) as Promise<{ width: number; height: number }>;
  }

  async setWindowSize(width: number, height: number): Promise<void> {
    await this.harness.request('POST', `/session/${this.id}/window/rect`, { width, height });
  }

  /**
   * Waits until the window stands still: fonts loaded, no animation running
   * (a spinner that never ends aside), and the window's size and scroll
   * position, and where `element` shows when one is given (an inner box may
   * be the one scrolling), the same at two reads in a row.
   */
  async settled(element?: string, ms = 10_000): Promise<void> {
    const state = () =>
      this.execute<string>(
        `const moving = document.getAnimations().some((a) => a.playState === 'running' && a.effect?.getTiming().iterations !== Infinity);
        if (document.fonts.status !== 'loaded' || moving) return '';
        const r = arguments[0] ? arguments[0].getBoundingClientRect() : { x: 0, y: 0 };
        return [innerWidth, innerHeight, scrollX, scrollY, r.x, r.y].join(',');`,
        element === undefined ? null : { [ELEMENT]: element },
      );
    let previous = '';
    await waitFor('fenêtre immobile', async () => {
      const now = await state();
      const steady = now !== '' && now === previous;
      previous = now;
      return steady ? true : undefined;
    }, ms);
    // What stands still is also painted: two frames later the window shows it.
    await this.executeAsync<boolean>(
      'const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));',
    );
  }

  async screenshot(): Promise<Buffer> {
    return Buffer.from((await this.harness.request('GET', `/session/${this.id}/screenshot`)) as string, 'base64');
  }

  /** Closes the window, which ends the program. */
  async close(): Promise<void> {
    await this.harness.request('DELETE', `/session/${this.id}`).catch(() => undefined);
  }
}
