// The installation's progress: the step, the percentage and a bar.
import type { Progress } from './install_update';
import { PROGRESS_NAME } from './texts';

const MIN_BAR = 2;
const MAX_BAR = 100;

function megabytes(n: number): string {
  return n.toFixed(1).replace('.', ',');
}

export function progress_line(p: Progress): string {
  let line = `${p.percent} %`;
  if (p.receivedMb > 0) {
    line += ` (${megabytes(p.receivedMb)} Mo${p.totalMb > 0 ? ` / ${megabytes(p.totalMb)} Mo` : ''})`;
  }
  return line;
}

export function UpdateProgress({ progress }: { progress: Progress }) {
  const width = Math.min(MAX_BAR, Math.max(MIN_BAR, progress.percent));
  return (
    <div class="update-progress">
      <p class="update-progress__step">{progress.step}</p>
      <div
        class="update-progress__bar"
        role="progressbar"
        aria-label={PROGRESS_NAME}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={progress.percent}
      >
        <span class="update-progress__fill" style={{ width: `${width}%` }} />
      </div>
      <p class="update-progress__figure">{progress_line(progress)}</p>
    </div>
  );
}
