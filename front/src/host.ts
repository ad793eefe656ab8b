// The bridge to the native host: the only file that talks to window.webkit
// (Linux) or window.chrome.webview (Windows). Inside the desktop window the
// host answers named commands; elsewhere (a browser preview, a
// collaborator's phone) there is no host and screens use their fallbacks.
import type { Json } from './core';

export interface HostMessage {
  commande: string;
  arguments: { [key: string]: Json };
}

/** The script message handler "hote": resolves with the host's answer, rejects with its French error. */
export interface HostHandler {
  postMessage(message: HostMessage): Promise<unknown>;
}

/** WebView2's channel: messages both ways, answers matched to their question by `id`. */
export interface WebView2Channel {
  postMessage(message: unknown): void;
  addEventListener(type: 'message', listener: (event: { data: unknown }) => void): void;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { hote?: HostHandler } };
    chrome?: { webview?: WebView2Channel };
  }
}

const NO_HOST = "Cette action n'est disponible que dans l'application de bureau.";

// Test seam: when set (even to null), it replaces the real handler.
let installed: HostHandler | null | undefined;

/** Installs a fake host for tests; `null` simulates its absence, `undefined` restores the real one. */
export function installHostForTests(host: HostHandler | null | undefined): void {
  installed = host;
}

interface Waiting {
  resolve(answer: string | null): void;
  reject(reason: Error): void;
}

/** The host's answer as the Windows window posts it. */
interface WebView2Answer {
  id?: unknown;
  ok?: unknown;
  resultat?: unknown;
  erreur?: unknown;
}

/** A handler over WebView2's messages: each question carries an id that its answer repeats. */
export function webview2Handler(channel: WebView2Channel): HostHandler {
  const waiting = new Map<number, Waiting>();
  let next = 1;
  channel.addEventListener('message', (event) => {
    const answer = event.data as WebView2Answer | null;
    if (typeof answer !== 'object' || answer === null || typeof answer.id !== 'number') return;
    const question = waiting.get(answer.id);
    if (question === undefined) return;
    waiting.delete(answer.id);
    if (answer.ok === true) question.resolve(typeof answer.resultat === 'string' ? answer.resultat : null);
    else question.reject(new Error(typeof answer.erreur === 'string' ? answer.erreur : String(answer.erreur)));
  });
  return {
    postMessage: (message) =>
      new Promise((resolve, reject) => {
        const id = next++;
        waiting.set(id, { resolve, reject });
        channel.postMessage({ id, commande: message.commande, arguments: message.arguments });
      }),
  };
}

// One handler per page: its listener stays for the page's life.
let windowsHost: HostHandler | undefined;

function handler(): HostHandler | undefined {
  if (installed !== undefined) return installed ?? undefined;
  if (typeof window === 'undefined') return undefined;
  const webkit = window.webkit?.messageHandlers?.hote;
  if (webkit !== undefined) return webkit;
  const webview = window.chrome?.webview;
  if (webview === undefined) return undefined;
  windowsHost ??= webview2Handler(webview);
  return windowsHost;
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
