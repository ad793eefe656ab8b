// The host bridge with a fake host installed through its test seam.
import { afterEach, describe, expect, it } from 'vitest';
import {
  hostPresent,
  installHostForTests,
  invoke,
  open_whatsapp,
  webview2Handler,
  whatsapp_url,
  type HostMessage,
  type WebView2Channel,
} from './host';

afterEach(() => installHostForTests(undefined));

describe('host bridge', () => {
  it('is absent outside the desktop window', async () => {
    installHostForTests(null);
    expect(hostPresent()).toBe(false);
    await expect(invoke('ouvrir_fichier')).rejects.toThrow(
      "Cette action n'est disponible que dans l'application de bureau.",
    );
  });

  it('posts {commande, arguments} and returns the answer', async () => {
    const sent: HostMessage[] = [];
    installHostForTests({
      postMessage: (message) => {
        sent.push(message);
        return Promise.resolve(message.commande === 'lire' ? 'contenu' : null);
      },
    });
    expect(hostPresent()).toBe(true);
    expect(await invoke('lire', { chemin: 'a.json' })).toBe('contenu');
    expect(await invoke('ecrire')).toBeNull();
    expect(sent).toEqual([
      { commande: 'lire', arguments: { chemin: 'a.json' } },
      { commande: 'ecrire', arguments: {} },
    ]);
  });

  it.each([
    ['a text', 'Fichier introuvable.'],
    ['an Error', new Error('Fichier introuvable.')],
  ])('turns a refusal given as %s into an Error', async (_, reason) => {
    installHostForTests({ postMessage: () => Promise.reject(reason) });
    await expect(invoke('lire')).rejects.toThrow(new Error('Fichier introuvable.'));
  });
});

describe('WebView2 channel', () => {
  /** The Windows window: answers each question later, by its id, possibly out of order. */
  function windowsWindow() {
    const sent: unknown[] = [];
    let listener: ((event: { data: unknown }) => void) | undefined;
    const channel: WebView2Channel = {
      postMessage: (message) => sent.push(message),
      addEventListener: (_, l) => (listener = l),
    };
    return { channel, sent, answer: (data: unknown) => listener?.({ data }) };
  }

  it('posts {id, commande, arguments} and settles each call with the answer that repeats its id', async () => {
    const host = windowsWindow();
    const handler = webview2Handler(host.channel);
    const first = handler.postMessage({ commande: 'lire_source_appareil', arguments: {} });
    const second = handler.postMessage({ commande: 'ouvrir_url_externe', arguments: { url: 'https://x.org/' } });
    expect(host.sent).toEqual([
      { id: 1, commande: 'lire_source_appareil', arguments: {} },
      { id: 2, commande: 'ouvrir_url_externe', arguments: { url: 'https://x.org/' } },
    ]);
    host.answer('pas une réponse');
    host.answer({ id: 9, ok: true, resultat: 'inconnue' });
    host.answer({ id: 2, ok: false, erreur: 'Seules les conversations WhatsApp peuvent être ouvertes.' });
    host.answer({ id: 1, ok: true, resultat: 'GUID-1' });
    await expect(second).rejects.toThrow(new Error('Seules les conversations WhatsApp peuvent être ouvertes.'));
    await expect(first).resolves.toBe('GUID-1');
  });

  it('gives invoke null for an answer without a text', async () => {
    const host = windowsWindow();
    installHostForTests(webview2Handler(host.channel));
    const call = invoke('arreter_serveur_wifi');
    host.answer({ id: 1, ok: true, resultat: null });
    expect(await call).toBeNull();
  });
});

describe('WhatsApp opener', () => {
  it('keeps only the digits of the number and encodes the text', () => {
    expect(whatsapp_url('Réunion à 7h & café', '+242 06 123 45 67')).toBe(
      'https://wa.me/242061234567?text=R%C3%A9union%20%C3%A0%207h%20%26%20caf%C3%A9',
    );
    expect(whatsapp_url("C'est (bien) noté!", 'pas de numéro')).toBe(
      "https://wa.me/?text=C'est%20(bien)%20not%C3%A9!",
    );
  });

  it('asks the host first and answers the same outcome either way', async () => {
    const sent: HostMessage[] = [];
    installHostForTests({
      postMessage: (message) => {
        sent.push(message);
        return Promise.reject(new Error('Ouverture externe impossible : absent'));
      },
    });
    const opened: string[] = [];
    const original = globalThis.window;
    globalThis.window = { open: (url: string) => opened.push(url) } as unknown as Window & typeof globalThis;
    try {
      const outcome = await open_whatsapp('Bonjour', '06 00');
      expect(outcome).toEqual({
        ok: true,
        url: 'https://wa.me/0600?text=Bonjour',
        message: "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.",
      });
      expect(sent).toEqual([
        { commande: 'ouvrir_url_externe', arguments: { url: 'https://wa.me/0600?text=Bonjour' } },
      ]);
      expect(opened).toEqual(['https://wa.me/0600?text=Bonjour']);
    } finally {
      globalThis.window = original;
    }
  });
});
