import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../core';
import { memoryStore } from '../shell/prefs';
import { check_for_update, manifest_addresses, type Answer, type CheckDeps } from './check_for_update';
import { signed_manifest, test_key } from './testing';

beforeAll(() => loadCore());

const key = test_key();
const NOW = Date.UTC(2026, 11, 14, 9, 30);
const OFFLINE =
  'Connexion Internet indisponible pour le moment. Vous pouvez continuer à travailler normalement sans Internet et réessayer plus tard.';

type Reply = Answer | 'echec';

/** A service stand-in: what the host and the page's own request answer, address by address. */
function service(host: Reply[] | null, direct: Reply[] = []) {
  const prefs = memoryStore();
  const calls: string[] = [];
  const reply = (r: Reply | undefined) => (r === undefined || r === 'echec' ? Promise.reject(new Error('hors ligne')) : Promise.resolve(r));
  let hostIndex = 0;
  let directIndex = 0;
  const deps: CheckDeps = {
    hostPresent: () => host !== null,
    invoke: async (commande, { url }) => {
      calls.push(`${commande} ${url}`);
      const answer = await reply(host?.[hostIndex++]);
      return JSON.stringify({ status: answer.status, body: answer.body, error: '' });
    },
    request: (url) => {
      calls.push(`direct ${url}`);
      return reply(direct[directIndex++]);
    },
    prefs,
    now: () => NOW,
    keys: [key.publicKey],
  };
  return { deps, prefs, calls };
}

const json = (body: unknown): Answer => ({ status: 200, body: JSON.stringify(body) });

describe('manifest addresses', () => {
  it('are the two paths on the www host with the encoded query', () => {
    // The test build's service host, a loopback name as every test uses.
    expect(manifest_addresses('windows', 'localhost:47843')).toEqual([
      'https://www.localhost:47843/wp-json/veldor/v2/update/manifest?app=solvane&current=2.1.0&platform=windows',
      'https://www.localhost:47843/index.php?rest_route=/veldor/v2/update/manifest&app=solvane&current=2.1.0&platform=windows',
    ]);
  });
});

describe('check_for_update', () => {
  it('offers a signed newer version found through the host and remembers the check', async () => {
    const manifest = signed_manifest(key);
    const { deps, prefs, calls } = service([json(manifest)]);
    const outcome = await check_for_update(deps);
    expect(outcome).toEqual({
      ok: true,
      available: true,
      manifest,
      message: 'Nouvelle version 2.2.0 disponible et vérifiée. Vos données seront conservées intégralement.',
    });
    expect(calls).toEqual([`verifier_manifeste_maj_http ${manifest_addresses('windows')[0]}`]);
    expect(prefs.getItem('veldor-last-update-check-ms')).toBe(String(NOW));
  });

  it('uses the second address when the first gives nothing readable', async () => {
    const manifest = signed_manifest(key);
    const { deps, calls } = service([{ status: 0, body: '' }, json(manifest)], ['echec']);
    const outcome = await check_for_update(deps);
    expect(outcome.ok && outcome.available).toBe(true);
    const [first, second] = manifest_addresses('windows');
    expect(calls).toEqual([`verifier_manifeste_maj_http ${first}`, `direct ${first}`, `verifier_manifeste_maj_http ${second}`]);
  });

  it.each<[string, Reply]>([
    ['status 404', { status: 404, body: '{"ok":true}' }],
    ['a blank body', { status: 200, body: '  ' }],
    ['a body that is not JSON', { status: 200, body: '<html>maintenance</html>' }],
  ])('goes on to the next address after %s', async (_, first) => {
    const { deps } = service([first, json({ ok: false, message: 'Service en maintenance.' })]);
    expect(await check_for_update(deps)).toEqual({ ok: true, available: false, message: 'Service en maintenance.' });
  });

  it('without the host asks directly, as a phone, and reports no connection when nothing answers', async () => {
    const { deps, prefs, calls } = service(null, ['echec', 'echec']);
    expect(await check_for_update(deps)).toEqual({ ok: false, message: OFFLINE });
    expect(calls).toEqual(manifest_addresses('android').map((u) => `direct ${u}`));
    expect(prefs.getItem('veldor-last-update-check-ms')).toBeNull();
  });

  it.each([
    [{ ok: false, message: 'Aucune version publiée.' }, 'Aucune version publiée.'],
    [{ ok: false }, 'Vous utilisez déjà la dernière version certifiée (2.1.0).'],
    [{ ok: true }, 'Vous utilisez déjà la dernière version certifiée (2.1.0).'],
    [{ ok: true, latest_version: '2.1.0' }, 'Votre application est à jour (version 2.1.0). Vos données restent 100 % hors ligne.'],
    [{ ok: true, latest_version: 'v2.0.9' }, 'Votre application est à jour (version 2.1.0). Vos données restent 100 % hors ligne.'],
    // JSON that is not an object is a readable answer with no update in it.
    [[], 'Vous utilisez déjà la dernière version certifiée (2.1.0).'],
    [null, 'Vous utilisez déjà la dernière version certifiée (2.1.0).'],
    [42, 'Vous utilisez déjà la dernière version certifiée (2.1.0).'],
  ])('offers nothing for %j', async (body: unknown, message) => {
    const { deps, prefs } = service([json(body)]);
    expect(await check_for_update(deps)).toEqual({ ok: true, available: false, message });
    expect(prefs.getItem('veldor-last-update-check-ms')).toBe(String(NOW));
  });

  it('refuses a tampered manifest with its reason', async () => {
    const tampered = { ...signed_manifest(key), download_url: 'https://localhost:47843/autre.exe', sha256_binaire: 'b'.repeat(64) };
    const { deps } = service([json(tampered)]);
    expect(await check_for_update(deps)).toEqual({
      ok: false,
      message: 'Signature numérique Ed25519 refusée par votre application.',
    });
  });

  it.each(['autre-produit', 'Solvane', ''])('offers no update from a manifest signed for the slug %j', async (slug) => {
    const { deps } = service([json(signed_manifest(key, { slug }))]);
    expect(await check_for_update(deps)).toEqual({ ok: false, message: 'Mise à jour refusée par le contrôle de sécurité.' });
  });

  it('counts 2.1.10 as newer than the running 2.1.0 and 2.1.9', async () => {
    const { deps } = service([json(signed_manifest(key, { latest_version: '2.1.10' }))]);
    const outcome = await check_for_update(deps);
    expect(outcome.ok && outcome.available && outcome.manifest.latest_version).toBe('2.1.10');
  });
});
