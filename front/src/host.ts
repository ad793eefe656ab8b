// The bridge to the native host: the only file that talks to window.webkit.
// Inside the desktop window the host answers named commands; elsewhere (a
// browser preview, a collaborator's phone) there is no host and screens use
// their fallbacks.
import type { Json } from './core';

export interface HostMessage {
  commande: string;
  arguments: { [key: string]: Json };
}

/** The script message handler "hote": resolves with the host's answer, rejects with its French error. */
export interface HostHandler {
  postMessage(message: HostMessage): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { hote?: HostHandler } };
  }
}

const NO_HOST = "Cette action n'est disponible que dans l'application de bureau.";

// Test seam: when set (even to null), it replaces the real handler.
let installed: HostHandler | null | undefined;

/** Installs a fake host for tests; `null` simulates its absence, `undefined` restores the real one. */
export function installHostForTests(host: HostHandler | null | undefined): void {
  installed = host;
}

function handler(): HostHandler | undefined {
  if (installed !== undefined) return installed ?? undefined;
  return typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.hote;
}

export function hostPresent(): boolean {
  return handler() !== undefined;
}

/** Sends one command; the host answers null or a string. */
export async function invoke(
  commande: string,
  args: { [key: string]: Json } = {},
): Promise<string | null> {
  const host = handler();
  if (host === undefined) throw new Error(NO_HOST);
  let answer: unknown;
  try {
    answer = await host.postMessage({ commande, arguments: args });
  } catch (reason: unknown) {
    // WebKit rejects with the host's text; callers always get an Error.
    throw reason instanceof Error ? reason : new Error(String(reason));
  }
  return typeof answer === 'string' ? answer : null;
}
