// The automatic lock: no key or pointer press for the limit, or the window
// hidden for the limit. Timers are throttled while the window is hidden, so
// the background case is judged on its return, from the clock.

/** Principal device: lock after 15 minutes. */
export const PRINCIPAL_LIMIT_MS = 900_000;
/** Secondary device: end the team session after 5 minutes. */
export const SECONDARY_LIMIT_MS = 300_000;
/** How often the inactivity limit is tested. */
export const CHECK_PERIOD_MS = 15_000;

export type ExpiryCause = 'inactivite' | 'arriere_plan';

export interface WatchOptions {
  limitMs: number;
  onExpire: (cause: ExpiryCause) => void;
  now?: () => number;
}

export class InactivityWatch {
  private readonly limitMs: number;
  private readonly onExpire: (cause: ExpiryCause) => void;
  private readonly now: () => number;
  private timer: ReturnType<typeof setInterval> | undefined;
  private lastActivity = 0;
  private hiddenSince: number | null = null;

  constructor(options: WatchOptions) {
    this.limitMs = options.limitMs;
    this.onExpire = options.onExpire;
    this.now = options.now ?? (() => Date.now());
  }

  get running(): boolean {
    return this.timer !== undefined;
  }

  start(): void {
    this.stop();
    this.lastActivity = this.now();
    this.hiddenSince = null;
    this.timer = setInterval(() => this.check(), CHECK_PERIOD_MS);
  }

  stop(): void {
    if (this.timer !== undefined) clearInterval(this.timer);
    this.timer = undefined;
  }

  /** A key press or a pointer press anywhere in the window. */
  activity(): void {
    this.lastActivity = this.now();
  }

  visibilityChanged(hidden: boolean): void {
    if (!this.running) return;
    if (hidden) {
      this.hiddenSince = this.now();
      return;
    }
    const since = this.hiddenSince;
    this.hiddenSince = null;
    if (since !== null && this.now() - since >= this.limitMs) this.expire('arriere_plan');
  }

  private check(): void {
    if (this.now() - this.lastActivity >= this.limitMs) this.expire('inactivite');
  }

  // One expiry per run: the shell locks, which stops the watch anyway.
  private expire(cause: ExpiryCause): void {
    this.stop();
    this.onExpire(cause);
  }
}
