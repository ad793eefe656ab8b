// The team server started through the host commands (no window) serves the
// real front end to a browser, marked as a collaborator's page.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser } from './support/browser';
import { freePort } from './support/native';

const HOST_CLI = resolve(import.meta.dirname, '../build/native/host/solvane-host-cli');

interface Answer {
  ok: boolean;
  resultat?: string | null;
  erreur?: string;
}

let cli: ChildProcessWithoutNullStreams;
let answers: AsyncIterator<string>;
let browser: Browser;
let base = '';
const dataFolder = mkdtempSync(join(tmpdir(), 'solvane-equipe-'));

async function command(commande: string, args: Record<string, unknown> = {}): Promise<Answer> {
  cli.stdin.write(`${JSON.stringify({ commande, arguments: args })}\n`);
  const line = await answers.next();
  return JSON.parse(String(line.value)) as Answer;
}

beforeAll(async () => {
  cli = spawn(HOST_CLI, [], { env: { ...process.env, LOCALAPPDATA: dataFolder } });
  answers = createInterface({ input: cli.stdout })[Symbol.asyncIterator]();
  const port = await freePort();
  const started = await command('demarrer_serveur_wifi', { port, snapshotJson: '{}' });
  expect(started.ok, started.erreur).toBe(true);
  const status = JSON.parse(String(started.resultat)) as { actif: boolean; port: number };
  expect(status.actif).toBe(true);
  base = `http://127.0.0.1:${status.port}`;
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  if (cli) {
    await command('arreter_serveur_wifi').catch(() => undefined);
    cli.kill();
  }
  rmSync(dataFolder, { recursive: true, force: true });
});

describe('team server through the host commands', () => {
  it.each(['/', '/rejoindre-equipe?invite=123456'])('serves the marked start page at %s', async (path) => {
    const page = await browser.newPage();
    try {
      const response = await page.goto(`${base}${path}`);
      expect(response?.status()).toBe(200);
      expect(response?.headers()['cache-control']).toBe('no-store');
      expect(await page.locator('meta[name="veldor-wifi-host"][content="1"]').count()).toBe(1);
      // The same bundle as the window: its script and style sheet come from the program's table.
      expect(await page.locator('script[type="module"]').count()).toBeGreaterThan(0);
    } finally {
      await page.close();
    }
  });

  it('answers the team API next to the page', async () => {
    const info = await fetch(`${base}/api/wifi/info`);
    expect(info.status).toBe(200);
    expect(info.headers.get('content-type')).toBe('application/json; charset=utf-8');
    const status = await command('etat_serveur_wifi');
    expect(JSON.parse(String(status.resultat))).toMatchObject({ actif: true, revision: expect.any(Number) });
  });
});
