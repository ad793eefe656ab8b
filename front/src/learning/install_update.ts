// Installing a verified update: a safety copy of every record first, then
// the host downloads the installer, checks it against the signed digest and
// starts it.
import { application_slug } from '../core';
import { for_this_application } from './check_for_update';
import { expected_digest, verify_manifest, type UpdateManifest } from './manifest';
import {
  INSTALL_FAILED,
  INSTALLER_LAUNCHED,
  INSTALLER_UNREADABLE,
  MANIFEST_INVALID,
  NO_DESKTOP,
  SNAPSHOT_FAILED,
  STEP_BACKUP,
  STEP_DOWNLOADING,
  STEP_SECURE_DOWNLOAD,
} from './texts';
import { BUILT_IN_KEYS, PACKAGE_ID } from './update_service';

export interface Progress {
  percent: number;
  receivedMb: number;
  totalMb: number;
  step: string;
}

export interface InstallDeps {
  hostPresent(): boolean;
  invoke(commande: string, args: { url: string; nomFichier: string; sha256Attendu: string }): Promise<string | null>;
  /** Takes the pre-update snapshot with its journal entry; answers the records it holds. */
  snapshot(identifiant: string): Promise<number>;
  journal(fields: { utilisateur: string; action: string; cible: string; details: string }): Promise<unknown>;
  keys?: readonly string[];
}

export type InstallOutcome = { ok: boolean; message: string };

/** The manifest's file name, else VELDOR_<slug>_v<version>.exe (.apk off Windows). */
export function installer_name(manifest: UpdateManifest): string {
  if (manifest.filename.trim() !== '') return manifest.filename;
  const extension = manifest.platform === 'windows' ? 'exe' : 'apk';
  return `VELDOR_${application_slug(PACKAGE_ID)}_v${manifest.latest_version}.${extension}`;
}

function error_text(cause: unknown): string {
  return cause instanceof Error ? cause.message : String(cause);
}

export async function download_and_install(
  manifest: UpdateManifest,
  identifiant: string,
  progress: (p: Progress) => void,
  deps: InstallDeps,
): Promise<InstallOutcome> {
  const check = verify_manifest(manifest, deps.keys ?? BUILT_IN_KEYS);
  if (!check.valid) return { ok: false, message: check.reason || MANIFEST_INVALID };
  if (!for_this_application(manifest)) return { ok: false, message: MANIFEST_INVALID };
  if (!deps.hostPresent()) {
    // Nothing to download with: keep the records' safety copy for a real attempt.
    return { ok: false, message: INSTALL_FAILED + NO_DESKTOP };
  }
  const report = (percent: number, step: string) => progress({ percent, receivedMb: 0, totalMb: 0, step });

  report(2, STEP_BACKUP);
  try {
    await deps.snapshot(identifiant);
  } catch (cause) {
    // No installation without its safety copy.
    console.error(cause);
    return { ok: false, message: SNAPSHOT_FAILED };
  }

  const digest = expected_digest(manifest);
  report(5, STEP_SECURE_DOWNLOAD);
  report(20, STEP_DOWNLOADING(20));
  let answer: string | null;
  try {
    answer = await deps.invoke('telecharger_et_lancer_maj_exe', {
      url: manifest.download_url,
      nomFichier: installer_name(manifest),
      sha256Attendu: digest,
    });
  } catch (cause) {
    return { ok: false, message: INSTALL_FAILED + error_text(cause) };
  }
  report(100, STEP_DOWNLOADING(100));

  let result: { ok?: unknown; message?: unknown };
  try {
    result = JSON.parse(answer ?? '') as { ok?: unknown; message?: unknown };
  } catch {
    return { ok: false, message: INSTALL_FAILED + INSTALLER_UNREADABLE };
  }
  const ok = result.ok === true;
  const message = typeof result.message === 'string' && result.message !== '' ? result.message : INSTALLER_LAUNCHED;
  if (ok) {
    await deps
      .journal({ utilisateur: identifiant, action: 'INSTALLATION_MAJ_VERIFIEE', cible: manifest.latest_version, details: digest.slice(0, 16) })
      .catch((cause: unknown) => console.error(cause));
  }
  return { ok, message };
}
