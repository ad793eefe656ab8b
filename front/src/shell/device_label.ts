// The short device label "SLV-" + 8 hexadecimal digits, derived from the
// machine identifier the host gives, or from an identifier kept in the
// device preferences when there is no host (browser, phone).
import { sha256_hex } from '../accounts/credentials';
import { hostPresent, invoke } from '../host';
import { random_uuid } from '../store/clock';
import { devicePrefs, type KeyValueStore } from './prefs';

const PACKAGE_ID = 'com.veldor.solvane';
const PREFIX = 'SLV';
const DEVICE_ID_KEY = 'veldor-device-id';
const HOST_FALLBACK_SOURCE = 'POSTE-LOCAL-FALLBACK';

export async function device_label_of(source: string): Promise<string> {
  const digest = await sha256_hex(`${source}|${PACKAGE_ID}`);
  return `${PREFIX}-${digest.slice(0, 8).toUpperCase()}`;
}

/** The host's machine identifier when it has a usable one; otherwise null. */
async function hostSource(): Promise<string | null> {
  if (!hostPresent()) return null;
  try {
    const answer = (await invoke('lire_source_appareil'))?.trim() ?? '';
    return answer !== '' && answer !== HOST_FALLBACK_SOURCE ? answer : null;
  } catch {
    return null;
  }
}

/** The identifier kept for this device, created on first need. */
export function preference_source(prefs: KeyValueStore = devicePrefs): string {
  const kept = prefs.getItem(DEVICE_ID_KEY);
  if (kept !== null && kept.trim() !== '') return kept;
  const created = `APP-${random_uuid()}`;
  prefs.setItem(DEVICE_ID_KEY, created);
  return created;
}

export async function device_label(prefs: KeyValueStore = devicePrefs): Promise<string> {
  return device_label_of((await hostSource()) ?? preference_source(prefs));
}
