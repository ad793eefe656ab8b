// Team mode in the desktop window: the owner creates a collaborator and shows
// the invitation, turns Wi-Fi sharing on, a phone (played here over HTTP on
// loopback) joins, signs in and saves a record, which reaches the register and
// the journal; the owner revokes the device and stops sharing.
import { execFileSync } from 'node:child_process';
import { pbkdf2Sync, randomBytes, randomUUID } from 'node:crypto';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createServer, type Server } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { literal, NativeApp } from './pages/native_app';
import { NativeTeam } from './pages/native_team';
import { RESULTS } from './support/front_end';
import { NativeHarness, type NativeSession } from './support/native';

const HABITANTS = 'Ménages, Parcelles & Adhérents';
const TABLE = 'menages_adherents_quartier';
const harness = new NativeHarness();
let session: NativeSession;
let app: NativeApp;
let team: NativeTeam;

/** The server's address with its host replaced by loopback: tests never leave this machine. */
function loopback(urlBase: string): string {
  const url = new URL(urlBase);
  url.hostname = '127.0.0.1';
  return url.origin;
}

function hash(secret: string, saltHex: string): string {
  return pbkdf2Sync(secret, Buffer.from(saltHex, 'hex'), 600_000, 32, 'sha256').toString('hex');
}

async function api(base: string, path: string, body?: unknown, token?: string): Promise<{ status: number; json: Record<string, unknown> }> {
  const response = await fetch(`${base}${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, json: (await response.json()) as Record<string, unknown> };
}

async function readQr(): Promise<string> {
  mkdirSync(RESULTS, { recursive: true });
  const file = `${RESULTS}native-equipe-qr.png`;
  writeFileSync(file, await team.qrImage());
  return execFileSync('zbarimg', ['--quiet', '--raw', file], { encoding: 'utf8' }).trim();
}

async function shoot(name: string): Promise<void> {
  mkdirSync(RESULTS, { recursive: true });
  writeFileSync(`${RESULTS}${name}.png`, await session.screenshot());
}

async function portClosed(port: number): Promise<boolean> {
  return fetch(`http://127.0.0.1:${port}/api/wifi/info`).then(
    () => false,
    () => true,
  );
}

function occupy(port: number): Promise<Server> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    // Loopback is enough: the team server listens on every address, this one included.
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

beforeAll(async () => {
  await harness.start();
  session = await harness.launch();
  app = new NativeApp(session);
  team = new NativeTeam(app);
  await app.createOwner('Président', '135790', 'Association Bloc B');
  await app.waitForHeading('Tableau de bord');
});

afterAll(async () => {
  await session?.close();
  await harness.stop();
});

describe.sequential('team mode in the desktop window', () => {
  let code = '';
  let base = '';

  it('creates a collaborator and shows the invitation, whose QR code reads back as the link', async () => {
    try {
      await team.open();
      expect(await team.badge()).toBe('Serveur Wi-Fi arrêté');
      await team.create('Awa Diallo', 'Awa', '246810', 'motdepasse');
      const created = await team.waitForMessage(/^Collaborateur créé \(premier accès protégé\)\. Invitation \d{6} valable 15 minutes prête\.$/);
      code = /\d{6}/.exec(created)?.[0] ?? '';
      expect(await team.code()).toBe(code);
      const link = await team.link();
      expect(link).toMatch(new RegExp(`/rejoindre-equipe\\?invite=${code}$`));
      expect(await readQr()).toBe(link);
    } catch (failure) {
      await shoot('native-equipe-echec');
      throw failure;
    }
  });

  it('turns sharing on at its first port; the shown link and its QR code follow the server', async () => {
    try {
      await app.press('Activer le partage Wi-Fi local');
      const badge = await team.waitForBadge((t) => t.startsWith('Actif · '));
      const urlBase = badge.slice('Actif · '.length);
      expect(urlBase).toMatch(new RegExp(`^http://[0-9.]+:${harness.teamPort}$`));
      await team.waitForMessage(
        `Partage Wi-Fi local actif sur ${urlBase}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
      );
      expect(await team.link()).toBe(`${urlBase}/rejoindre-equipe?invite=${code}`);
      expect(await readQr()).toBe(`${urlBase}/rejoindre-equipe?invite=${code}`);
      base = loopback(urlBase);
      expect((await api(base, '/api/wifi/info')).status).toBe(200);
      await shoot('native-equipe-actif');
    } catch (failure) {
      await shoot('native-equipe-echec');
      throw failure;
    }
  });

  it("takes a collaborator's change into the register and the journal, then revokes the device", async () => {
    try {
      // The phone's side: join with the code, first sign-in with new credentials.
      const joined = await api(base, '/api/wifi/rejoindre', { code });
      expect(joined.status).toBe(200);
      const salt = String(joined.json.sel_hex);
      const newSalt = randomBytes(16).toString('hex');
      const login = await api(base, '/api/wifi/login', {
        identifiant: 'awa',
        pin_hash_hex: hash('246810', salt),
        mot_de_passe_hash_hex: hash('motdepasse', salt),
        code_invite: code,
        nouveau_sel_hex: newSalt,
        nouveau_pin_hash_hex: hash('135246', newSalt),
        nouveau_mdp_hash_hex: hash('nouveaumdp', newSalt),
        device_label: 'Téléphone de test',
      });
      expect(login.status, JSON.stringify(login.json)).toBe(200);
      const token = String(login.json.token);

      // The next pull lists the device and takes the changed account back.
      await team.waitForDevice('Awa Diallo (awa)');
      await session.waitForXPath(
        `//section[@aria-labelledby='team-table-title']//tr[td[1][normalize-space()='awa']]//span[normalize-space()='Personnalisé']`,
      );

      await app.press('Accueil');
      await app.openModule(HABITANTS);
      const sent = await api(
        base,
        '/api/wifi/mutate',
        {
          op_uuid: randomUUID(),
          type: 'upsert',
          table: TABLE,
          record: { id: randomUUID(), num_parcelle: 'PAR-WIFI-7', chef_menage: 'Famille Wi-Fi', bloc_ruelle: 'Bloc C' },
        },
        token,
      );
      expect(sent.status, JSON.stringify(sent.json)).toBe(200);
      // Pulled every two seconds: in the list within three.
      await session.waitForXPath(`//table//tr[.//*[normalize-space()='PAR-WIFI-7']]`, 3_000);

      await app.press('Audit');
      await session.waitForXPath(
        `//table//tr[td[normalize-space()='awa'] and td[contains(., 'CREATION')] and td[contains(., ${literal(TABLE)})]]`,
        3_000,
      );

      await team.open();
      await team.waitForDevice('Awa Diallo (awa)');
      await team.revokeDevice('Awa Diallo (awa)');
      await team.waitForMessage('Appareil « awa (Téléphone de test) » déconnecté et révoqué immédiatement.');
      expect(await team.hasDevice('Awa Diallo (awa)')).toBe(false);
      const after = await api(base, '/api/wifi/snapshot', undefined, token);
      expect(after.status).toBe(401);
    } catch (failure) {
      await shoot('native-equipe-echec');
      throw failure;
    }
  }, 60_000);

  it('stops sharing: the badge is back and the port closes', async () => {
    await app.press('Arrêter le partage Wi-Fi');
    await team.waitForBadge((t) => t === 'Serveur Wi-Fi arrêté');
    await team.waitForMessage('Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.');
    expect(await portClosed(harness.teamPort)).toBe(true);
  });

  it('uses the next port when the first one is taken, in the badge and the shown link', async () => {
    const taken = await occupy(harness.teamPort);
    try {
      await team.pressOnAccount('awa', 'Inviter (15 min)');
      const invited = await team.waitForMessage(/^Nouvelle invitation 15 minutes générée pour Awa Diallo : code \d{6}\.$/);
      const fresh = /\d{6}/.exec(invited)?.[0] ?? '';
      await app.press('Activer le partage Wi-Fi local');
      const badge = await team.waitForBadge((t) => t.startsWith('Actif · '));
      const urlBase = badge.slice('Actif · '.length);
      expect(urlBase).toMatch(new RegExp(`:${harness.teamPort + 1}$`));
      expect(await team.link()).toBe(`${urlBase}/rejoindre-equipe?invite=${fresh}`);
      expect((await api(loopback(urlBase), '/api/wifi/info')).status).toBe(200);
      await app.press('Arrêter le partage Wi-Fi');
      await team.waitForBadge((t) => t === 'Serveur Wi-Fi arrêté');
      expect(await portClosed(harness.teamPort + 1)).toBe(true);
    } catch (failure) {
      await shoot('native-equipe-echec');
      throw failure;
    } finally {
      await new Promise((r) => taken.close(r));
    }
  });
});
