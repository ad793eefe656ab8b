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

// --- WhatsApp

/** Conversations open through WhatsApp's click-to-chat addresses only. */
export const WHATSAPP_PREFIX = 'https://wa.me/';
const WHATSAPP_OPENED =
  "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.";

export interface WhatsAppOutcome {
  ok: true;
  url: string;
  message: string;
}

/** The click-to-chat address of a message; with no number WhatsApp lets the user pick the contact. */
export function whatsapp_url(text: string, telephone?: string): string {
  const digits = (telephone ?? '').replace(/\D/g, '');
  return `${WHATSAPP_PREFIX}${digits}?text=${encodeURIComponent(text)}`;
}

/** Opens a WhatsApp conversation with the message ready to send. */
export async function open_whatsapp(text: string, telephone?: string): Promise<WhatsAppOutcome> {
  const url = whatsapp_url(text, telephone);
  let opened = false;
  if (hostPresent()) {
    try {
      await invoke('ouvrir_url_externe', { url });
      opened = true;
    } catch {
      // The browser's own way below still gets the message out.
    }
  }
  if (!opened && typeof window !== 'undefined') window.open(url, '_blank', 'noopener,noreferrer');
  return { ok: true, url, message: WHATSAPP_OPENED };
}
