// The card of a verified update on offer: its digest, its size and the
// button that installs it.
import { Icon } from '../shell/icon';
import type { Progress } from './install_update';
import { expected_digest, type UpdateManifest } from './manifest';
import { INSTALL, INSTALLING, READY_TO_INSTALL, SIZE, VERIFIED_DIGEST } from './texts';
import { UpdateProgress } from './update_progress';

const BYTES_PER_MB = 1_048_576;

/** "12,3 Mo": megabytes with one decimal. */
export function size_text(bytes: number): string {
  return `${(bytes / BYTES_PER_MB).toFixed(1).replace('.', ',')} Mo`;
}

export function UpdateCard({
  manifest,
  installing,
  checking,
  progress,
  onInstall,
}: {
  manifest: UpdateManifest;
  installing: boolean;
  /** A check runs: the installation waits for its answer. */
  checking: boolean;
  progress: Progress | null;
  onInstall(): void;
}) {
  const version = manifest.latest_version;
  return (
    <section class="card update-card" aria-labelledby="update-card-title">
      <h2 id="update-card-title">{READY_TO_INSTALL(version)}</h2>
      <p class="update-card__facts">
        {VERIFIED_DIGEST}
        <code>{expected_digest(manifest).slice(0, 16)}…</code>
        {manifest.size_bytes !== undefined && `${SIZE}${size_text(manifest.size_bytes)}`}
      </p>
      <div class="actions-row">
        <button type="button" class="button button--primary" disabled={installing || checking} onClick={onInstall}>
          <Icon name="exporter" size={18} />
          <span>{installing ? INSTALLING : INSTALL(version)}</span>
        </button>
      </div>
      {progress && <UpdateProgress progress={progress} />}
    </section>
  );
}
