// Asking the update service, when the owner chooses, whether a newer
// certified version is published: the host's curl first, the page's own
// request after, the first readable manifest decides.
import { application_slug, compare_versions } from '../core';
import type { KeyValueStore } from '../shell/prefs';
import { read_manifest, verify_manifest, type UpdateManifest } from './manifest';
import { LAST_CHECK_KEY } from './reminder';
import { ALREADY_LATEST, OFFLINE, UP_TO_DATE, UPDATE_AVAILABLE, UPDATE_REFUSED } from './texts';
import { BUILT_IN_KEYS, MANIFEST_PATHS, PACKAGE_ID, RUNNING_VERSION, UPDATE_SERVICE_HOST } from './update_service';

/** The page's own request gives up after this long. */
export const DIRECT_REQUEST_TIMEOUT_MS = 12_000;

export type CheckOutcome =
  | { ok: true; available: false; message: string }
  | { ok: true; available: true; manifest: UpdateManifest; message: string }
  | { ok: false; message: string };

export interface Answer {
  status: number;
  body: string;
}

export interface CheckDeps {
  hostPresent(): boolean;
  invoke(commande: string, args: { url: string }): Promise<string | null>;
  /** A GET with "Accept: application/json", abandoned after 12 s. */
  request(url: string): Promise<Answer>;
  prefs: KeyValueStore;
  now(): number;
  keys?: readonly string[];
}

/** The two manifest addresses on the service's "www." host, with the query. */
export function manifest_addresses(platform: 'windows' | 'android', host = UPDATE_SERVICE_HOST): string[] {
  const query = [
    ['app', application_slug(PACKAGE_ID)],
    ['current', RUNNING_VERSION],
    ['platform', platform],
  ]
    .map(([k, v]) => `${k}=${encodeURIComponent(v ?? '')}`)
    .join('&');
  return MANIFEST_PATHS.map((path) => `https://www.${host}${path}${path.includes('?') ? '&' : '?'}${query}`);
}

/** Whether a manifest names this application's slug (the signature covers it). */
export function for_this_application(manifest: UpdateManifest): boolean {
  return manifest.slug === application_slug(PACKAGE_ID);
}

/** The browser's own request, as the host-less fallback. */
export async function direct_request(url: string): Promise<Answer> {
  const response = await fetch(url, {
    headers: { Accept: 'application/json' },
    signal: AbortSignal.timeout(DIRECT_REQUEST_TIMEOUT_MS),
  });
  return { status: response.status, body: await response.text() };
}

async function through_host(deps: CheckDeps, url: string): Promise<Answer> {
  try {
    const answer = JSON.parse((await deps.invoke('verifier_manifeste_maj_http', { url })) ?? '') as unknown;
    if (typeof answer === 'object' && answer !== null) {
      const { status, body } = answer as { status?: unknown; body?: unknown };
      if (typeof status === 'number' && status > 0) return { status, body: typeof body === 'string' ? body : '' };
    }
  } catch {
    // A refused or failed command counts as no answer.
  }
  return { status: 0, body: '' };
}

/** The manifest at `url`, or null when this address gives no JSON that can be read. */
async function readable_manifest(deps: CheckDeps, url: string): Promise<UpdateManifest | null> {
  try {
    let answer: Answer = deps.hostPresent() ? await through_host(deps, url) : { status: 0, body: '' };
    if (answer.status === 0) answer = await deps.request(url);
    if (answer.status < 200 || answer.status > 299 || answer.body.trim() === '') return null;
    return read_manifest(JSON.parse(answer.body));
  } catch {
    return null;
  }
}

export async function check_for_update(deps: CheckDeps): Promise<CheckOutcome> {
  const platform = deps.hostPresent() ? 'windows' : 'android';
  for (const url of manifest_addresses(platform)) {
    const manifest = await readable_manifest(deps, url);
    if (manifest === null) continue;
    deps.prefs.setItem(LAST_CHECK_KEY, String(deps.now()));
    if (!manifest.ok || manifest.latest_version === '') {
      return { ok: true, available: false, message: manifest.message || ALREADY_LATEST(RUNNING_VERSION) };
    }
    if (compare_versions(manifest.latest_version, RUNNING_VERSION) <= 0) {
      return { ok: true, available: false, message: UP_TO_DATE(RUNNING_VERSION) };
    }
    const check = verify_manifest(manifest, deps.keys ?? BUILT_IN_KEYS);
    if (!check.valid) return { ok: false, message: check.reason || UPDATE_REFUSED };
    // The maker signs every product's manifests with the same keys: one for
    // another product must not install here.
    if (!for_this_application(manifest)) return { ok: false, message: UPDATE_REFUSED };
    return { ok: true, available: true, manifest, message: UPDATE_AVAILABLE(manifest.latest_version) };
  }
  return { ok: false, message: OFFLINE };
}
