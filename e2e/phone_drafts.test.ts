// A collaborator's drafts are never dropped: Chromium as the phone, the real
// team server started through the host commands on 127.0.0.1. Refused
// answers leave the draft in "Non synchronisées" (the odd statuses come from
// a small relay in front of the server), full storage refuses the save, and
// one account's drafts are never sent by another signed in on the same browser.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { pbkdf2Sync, randomBytes } from 'node:crypto';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer, request, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import type { Browser, BrowserContext } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { PhonePage } from './pages/phone';
import { launchBrowser } from './support/browser';
import { RESULTS } from './support/front_end';

const HOST_CLI = resolve(import.meta.dirname, '../build/native/host/solvane-host-cli');
const SHOTS = `${RESULTS}phone-drafts/`;
const CAISSE_SHORT = 'Caisse Quartier';
const ANDROID = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0 Mobile Safari/537.36';
const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, userAgent: ANDROID, locale: 'fr-FR' };

interface Answer {
  ok: boolean;
  resultat?: string | null;
  erreur?: string;
}

interface Pulled {
  mutations: { op_uuid: string; type: string; record?: Record<string, unknown>; utilisateur?: string }[];
}

let cli: ChildProcessWithoutNullStreams;
let answers: AsyncIterator<string>;
let browser: Browser;
let server = '';
let serverPort = 0;
const dataFolder = mkdtempSync(join(tmpdir(), 'solvane-brouillons-'));

async function command(commande: string, args: Record<string, unknown> = {}): Promise<Answer> {
  cli.stdin.write(`${JSON.stringify({ commande, arguments: args })}\n`);
  const line = await answers.next();
  return JSON.parse(String(line.value)) as Answer;
}

/** Every change the server accepted since the last call, as the desktop pulls them. */
async function pulled(): Promise<Pulled['mutations']> {
  const answer = await command('tirer_mutations_wifi');
  expect(answer.ok, answer.erreur).toBe(true);
  const { mutations } = JSON.parse(String(answer.resultat)) as Pulled;
  // A server that keeps what it handed over until told it is stored is told so.
  if (mutations.length > 0) await command('acquitter_mutations_wifi', { opUuids: mutations.map((m) => m.op_uuid) });
  return mutations;
}

function account(id: string, identifiant: string, nom: string, pin: string) {
  const sel = randomBytes(16).toString('hex');
  const hash = pbkdf2Sync(pin, Buffer.from(sel, 'hex'), 600_000, 32, 'sha256').toString('hex');
  return { id, identifiant, nom_complet: nom, role: 'operateur', actif: true, premier_acces: false, sel_hex: sel, pin_hash_hex: hash, mot_de_passe_hash_hex: '', cree_le: '2026-12-01T08:00:00.000Z' };
}

function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address() as AddressInfo;
      probe.close(() => done(port));
    });
  });
}

// The relay: passes everything to the real server, except the changes, which
// it can drop (no answer: the phone is offline) or answer itself.
type RelayMode = { kind: 'passer' } | { kind: 'couper' } | { kind: 'repondre'; status: number; type: string; body: string };
let relayMode: RelayMode = { kind: 'passer' };
// Answers to forced changes (the conflict window's "keep my version"), when set.
let forcedReply: { status: number; body: string } | null = null;
// The snapshot dropped: a network blip while the page reloads.
let snapshotCut = false;
let relay: Server;
let relayBase = '';

function startRelay(): Promise<void> {
  relay = createServer((req, res) => {
    const mode = relayMode;
    if (snapshotCut && req.url?.startsWith('/api/wifi/snapshot')) return void req.socket.destroy();
    if (req.method === 'POST' && req.url?.startsWith('/api/wifi/mutate') && forcedReply !== null) {
      const chunks: Buffer[] = [];
      req.on('data', (c: Buffer) => chunks.push(c));
      req.on('end', () => {
        const forced = (JSON.parse(Buffer.concat(chunks).toString('utf8')) as { force?: boolean }).force === true;
        const reply = forced ? forcedReply : { status: 409, body: conflictBody };
        res.writeHead(reply?.status ?? 500, { 'Content-Type': 'application/json' });
        res.end(reply?.body ?? '{}');
      });
      return;
    }
    if (req.method === 'POST' && req.url?.startsWith('/api/wifi/mutate') && mode.kind !== 'passer') {
      if (mode.kind === 'couper') return void req.socket.destroy();
      req.resume();
      res.writeHead(mode.status, { 'Content-Type': mode.type, 'Cache-Control': 'no-store' });
      return void res.end(mode.body);
    }
    const upstream = request(
      { host: '127.0.0.1', port: serverPort, method: req.method, path: req.url, headers: req.headers },
      (answer) => {
        res.writeHead(answer.statusCode ?? 502, answer.headers);
        answer.pipe(res);
      },
    );
    upstream.on('error', () => res.destroy());
    req.pipe(upstream);
  });
  return new Promise((done) =>
    relay.listen(0, '127.0.0.1', () => {
      relayBase = `http://127.0.0.1:${(relay.address() as AddressInfo).port}`;
      done();
    }),
  );
}

// The desktop's version of a record the phone edits, as a 409 carries it.
const conflictBody = JSON.stringify({
  ok: false,
  conflit: true,
  erreur: 'Conflit de version : cette fiche a été modifiée ailleurs.',
  current: { id: 'r-conflit', numero_recu: 'COT-BUREAU', version_enregistrement: 3 },
  revision: 9,
});

const AWA = account('c-awa', 'awa', 'Awa Diallo', '246810');
const BINTA = account('c-binta', 'binta', 'Binta Sow', '135790');

async function phoneAt(base: string): Promise<{ context: BrowserContext; phone: PhonePage }> {
  const context = await browser.newContext(PHONE);
  const phone = new PhonePage(await context.newPage());
  await phone.page.goto(`${base}/`);
  await expect.poll(() => phone.heading().textContent(), { timeout: 20_000 }).toBe("Rejoindre l'équipe");
  return { context, phone };
}

async function signIn(phone: PhonePage, who: { identifiant: string }, pin: string): Promise<void> {
  await phone.signIn(who.identifiant, pin);
  // The PIN is hashed in the page (600 000 rounds): slow on a loaded machine.
  await expect.poll(() => phone.heading().textContent(), { timeout: 60_000 }).toMatch(/^Tableau de bord/);
}

async function onFailure(phone: PhonePage, name: string, run: () => Promise<void>): Promise<void> {
  try {
    await run();
  } catch (failure) {
    await phone.page.screenshot({ path: `${SHOTS}${name}-echec.png` }).catch(() => undefined);
    throw failure;
  }
}

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  cli = spawn(HOST_CLI, [], { env: { ...process.env, LOCALAPPDATA: dataFolder } });
  answers = createInterface({ input: cli.stdout })[Symbol.asyncIterator]();
  const snapshot = {
    app_nom: 'Solvane',
    structure: { nomOrganisme: 'Association Bloc B' },
    comptes: [AWA, BINTA],
    invitations: [],
    tables: { cotisations_caisse_quartier: [] },
    tombstones: [],
  };
  const started = await command('demarrer_serveur_wifi', { port: await freePort(), snapshotJson: JSON.stringify(snapshot) });
  expect(started.ok, started.erreur).toBe(true);
  const status = JSON.parse(String(started.resultat)) as { url_base: string };
  // The address the desktop gives out names the Wi-Fi interface: loopback instead, same port.
  const url = new URL(status.url_base);
  url.hostname = '127.0.0.1';
  server = url.origin;
  serverPort = Number(url.port);
  await startRelay();
  browser = await launchBrowser();
}, 60_000);

afterAll(async () => {
  await browser?.close();
  relay?.close();
  if (cli) {
    await command('arreter_serveur_wifi').catch(() => undefined);
    cli.kill();
  }
  rmSync(dataFolder, { recursive: true, force: true });
});

describe.sequential("a collaborator's drafts", () => {
  it("of one account are neither shown nor sent by another on the same browser; they wait for their author", async () => {
    const { context, phone } = await phoneAt(server);
    await onFailure(phone, 'comptes', async () => {
      await signIn(phone, AWA, '246810');
      await phone.openModule(CAISSE_SHORT);
      await context.setOffline(true);
      await phone.createDues('COT-AWA-001', 'Famille Ngoma', '2000');
      await expect.poll(() => phone.pending()).toBe('· 1 opération(s) en attente');
      await phone.button('Déconnexion').click();
      await expect.poll(() => phone.heading().textContent()).toBe("Rejoindre l'équipe");
      await context.setOffline(false);

      await signIn(phone, BINTA, '135790');
      expect(await phone.pending()).toBe('');
      await phone.openModule(CAISSE_SHORT);
      expect(await phone.row('COT-AWA-001').count()).toBe(0);
      // Binta's own draft goes out with the next replay; Awa's would have gone with it.
      await context.setOffline(true);
      await phone.createDues('COT-BINTA-001', 'Famille Sarr', '1000');
      await expect.poll(() => phone.pending()).toBe('· 1 opération(s) en attente');
      await context.setOffline(false);
      await phone.button('Synchroniser').click();
      await expect.poll(() => phone.pending(), { timeout: 15_000 }).toBe('');
      const byBinta = await pulled();
      expect(byBinta).toHaveLength(1);
      expect(byBinta[0]?.utilisateur).toBe('binta');
      expect(JSON.stringify(byBinta)).not.toContain('COT-AWA-001');
      await phone.button('Déconnexion').click();
      await expect.poll(() => phone.heading().textContent()).toBe("Rejoindre l'équipe");

      await signIn(phone, AWA, '246810');
      await expect.poll(() => phone.pending(), { timeout: 15_000 }).toBe('');
      const byAwa = await pulled();
      expect(byAwa).toHaveLength(1);
      expect(byAwa[0]?.utilisateur).toBe('awa');
      expect(JSON.stringify(byAwa[0]?.record)).toContain('COT-AWA-001');
    });
    await context.close();
  }, 180_000);

  it('with the storage full refuses the save, keeps the form, and keeps nothing it did not store', async () => {
    const { context, phone } = await phoneAt(server);
    await onFailure(phone, 'memoire-pleine', async () => {
      await signIn(phone, AWA, '246810');
      await phone.openModule(CAISSE_SHORT);
      await context.setOffline(true);
      await phone.page.evaluate(() => {
        const kept = Storage.prototype.setItem;
        (window as unknown as { restoreStorage: () => void }).restoreStorage = () => {
          Storage.prototype.setItem = kept;
        };
        Storage.prototype.setItem = function full() {
          throw new DOMException('Quota atteint', 'QuotaExceededError');
        };
      });
      await phone.createDues('COT-PLEIN-001', 'Famille Kone', '3000');
      await expect
        .poll(() => phone.info().textContent())
        .toContain("Enregistrement refusé : la mémoire de cet appareil est pleine, le brouillon n'a pas pu être gardé.");
      expect(await phone.formField('N° reçu').inputValue()).toBe('COT-PLEIN-001');
      expect(await phone.formField('Ménage').inputValue()).toBe('Famille Kone');
      expect(await phone.pending()).toBe('');
      await phone.screenshot(`${SHOTS}memoire-pleine-clair.png`, 'clair');

      // Space again: the same form is kept as a draft.
      await phone.page.evaluate(() => (window as unknown as { restoreStorage: () => void }).restoreStorage());
      await phone.submit().click();
      await expect.poll(() => phone.pending()).toBe('· 1 opération(s) en attente');
      await context.setOffline(false);
      await expect.poll(() => phone.pending(), { timeout: 15_000 }).toBe('');
      expect(JSON.stringify(await pulled())).toContain('COT-PLEIN-001');
    });
    await context.close();
  }, 120_000);

  const PAGE = '<!doctype html><html><body>Portail du point d’accès</body></html>';
  const REFUSALS: [string, number, string, string, string][] = [
    ['400', 400, 'application/json', '{"ok":false,"erreur":"Enregistrement manquant."}', 'Enregistrement manquant. (HTTP 400)'],
    ['403', 403, 'application/json', '{"ok":false,"erreur":"Rôle Lecteur : accès strictement en lecture seule."}', 'Rôle Lecteur : accès strictement en lecture seule. (HTTP 403)'],
    ['404', 404, 'application/json', '{"ok":false,"erreur":"Introuvable."}', 'Introuvable. (HTTP 404)'],
    ['409', 409, 'application/json', '{"ok":false,"conflit":true,"erreur":"Conflit de version."}', 'Conflit de version. (HTTP 409)'],
    ['429', 429, 'application/json', '{"ok":false,"erreur":"Trop de tentatives : réessayez dans 30 secondes."}', 'Trop de tentatives : réessayez dans 30 secondes. (HTTP 429)'],
    ['500', 500, 'application/json', '{"ok":false}', "Action refusée par l'appareil maître. (HTTP 500)"],
    ['503', 503, 'application/json', '{"ok":false,"erreur":"Enregistrement impossible sur l\'appareil maître : la modification n\'a pas été acceptée, elle sera renvoyée."}', "L'appareil maître n'a pas pu enregistrer la modification : elle n'a pas été acceptée. (HTTP 503)"],
    ['html', 200, 'text/html', PAGE, "Réponse illisible de l'appareil maître : la modification n'a pas été acceptée. (HTTP 200)"],
  ];

  it('refused at replay stay in "Non synchronisées" with the reason, to send again, edit or discard', async () => {
    const { context, phone } = await phoneAt(relayBase);
    await onFailure(phone, 'non-synchronisees', async () => {
      await signIn(phone, AWA, '246810');
      await phone.openModule(CAISSE_SHORT);
      for (const [name, status, type, body, reason] of REFUSALS) {
        relayMode = { kind: 'couper' };
        await phone.createDues(`COT-REFUS-${name}`, `Famille ${name}`, '1000');
        await expect.poll(() => phone.pending()).toBe('· 1 opération(s) en attente');
        relayMode = { kind: 'repondre', status, type, body };
        await phone.button('Synchroniser').click();
        await expect.poll(() => phone.unsyncedItem(`COT-REFUS-${name}`).locator('.unsynced__reason').textContent(), { timeout: 15_000 }).toBe(reason);
        expect(await phone.pending()).toBe('');
      }
      relayMode = { kind: 'passer' };
      await expect.poll(() => phone.unsynced().locator('summary').textContent()).toBe(`Non synchronisées (${REFUSALS.length})`);
      // Kept across a reload, and by the next cycles. The reload meets a
      // network blip: the session goes on offline, the token kept.
      const token = await phone.token();
      snapshotCut = true;
      await phone.page.reload();
      await expect.poll(() => phone.heading().textContent(), { timeout: 20_000 }).toMatch(/^Tableau de bord/);
      await expect.poll(() => phone.banner().textContent()).toContain('Hors ligne (brouillons locaux actifs) · Awa Diallo');
      expect(await phone.token()).toBe(token);
      await expect.poll(() => phone.page.locator('.unsynced__item').count()).toBe(REFUSALS.length);
      snapshotCut = false;
      await expect.poll(() => phone.banner().textContent(), { timeout: 15_000 }).toContain('Connecté au Wi-Fi équipe');
      expect(await pulled()).toEqual([]);

      for (const width of [390, 1280]) {
        await phone.page.setViewportSize({ width, height: 844 });
        await phone.screenshot(`${SHOTS}liste-${width}-clair.png`, 'clair');
        await phone.screenshot(`${SHOTS}liste-${width}-sombre.png`, 'sombre');
      }
      await phone.page.setViewportSize({ width: 390, height: 844 });
      await phone.page.evaluate(() => {
        document.documentElement.dataset.theme = 'clair';
      });

      // "Réessayer" once the desktop takes it: gone from the list, on the desktop.
      await phone.unsyncedItem('COT-REFUS-500').getByRole('button', { name: 'Réessayer' }).click();
      await expect.poll(() => phone.unsyncedItem('COT-REFUS-500').count(), { timeout: 15_000 }).toBe(0);
      expect(JSON.stringify(await pulled())).toContain('COT-REFUS-500');
      await expect.poll(() => phone.page.locator('.unsynced__notice').textContent()).toContain("Opération renvoyée et acceptée par l'appareil maître.");

      // "Abandonner" asks first; only the confirmation removes it.
      const html = phone.unsyncedItem('COT-REFUS-html');
      await html.getByRole('button', { name: 'Abandonner' }).click();
      await phone.screenshot(`${SHOTS}abandon-390-clair.png`, 'clair');
      await phone.screenshot(`${SHOTS}abandon-390-sombre.png`, 'sombre');
      await html.getByRole('button', { name: 'Garder' }).click();
      expect(await phone.unsyncedItem('COT-REFUS-html').count()).toBe(1);
      await html.getByRole('button', { name: 'Abandonner' }).click();
      await html.getByRole('button', { name: "Confirmer l'abandon" }).click();
      await expect.poll(() => phone.unsyncedItem('COT-REFUS-html').count()).toBe(0);

      // "Modifier" opens the form with the draft's values; the corrected save replaces it.
      await phone.unsyncedItem('COT-REFUS-400').getByRole('button', { name: 'Modifier' }).click();
      await expect.poll(() => phone.formField('N° reçu').inputValue()).toBe('COT-REFUS-400');
      expect(await phone.formField('Ménage').inputValue()).toBe('Famille 400');
      await phone.formField('Ménage').fill('Famille 400 corrigée');
      await phone.submit().click();
      await expect.poll(() => phone.unsyncedItem('COT-REFUS-400').count(), { timeout: 15_000 }).toBe(0);
      const sent = JSON.stringify(await pulled());
      expect(sent).toContain('Famille 400 corrigée');
      await expect.poll(() => phone.page.locator('.unsynced__item').count()).toBe(REFUSALS.length - 3);
    });
    await context.close();
  }, 300_000);

  it('a refused "keep my version" is shown in the conflict window, which stays open; the draft stays listed', async () => {
    const { context, phone } = await phoneAt(relayBase);
    await onFailure(phone, 'conflit-refuse', async () => {
      await signIn(phone, AWA, '246810');
      await phone.openModule(CAISSE_SHORT);
      forcedReply = { status: 403, body: '{"ok":false,"erreur":"Rôle Lecteur : accès strictement en lecture seule."}' };
      await phone.createDues('COT-CONFLIT', 'Famille Diop', '1000');
      const window = phone.page.getByRole('dialog', { name: 'Résolution de conflit de synchronisation' });
      await window.waitFor({ timeout: 10_000 });
      await window.getByRole('button', { name: 'Garder ma version locale' }).click();
      await expect.poll(() => window.getByRole('alert').textContent()).toBe('Rôle Lecteur : accès strictement en lecture seule.');
      expect(await window.isVisible()).toBe(true);
      await phone.screenshot(`${SHOTS}conflit-refuse-390-clair.png`, 'clair');
      await phone.screenshot(`${SHOTS}conflit-refuse-390-sombre.png`, 'sombre');
      // Put off, the conflict leaves the window; the local version waits in the list.
      await window.getByRole('button', { name: 'Reporter' }).click();
      await window.waitFor({ state: 'hidden' });
      await expect.poll(() => phone.unsyncedItem('COT-CONFLIT').locator('.unsynced__reason').textContent()).toBe(
        'Conflit de version : cette fiche a été modifiée ailleurs. (HTTP 409)',
      );
    });
    forcedReply = null;
    await context.close();
  }, 120_000);
});
