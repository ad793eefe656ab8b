// The host bridge with a fake host installed through its test seam.
import { afterEach, describe, expect, it } from 'vitest';
import { hostPresent, installHostForTests, invoke, type HostMessage } from './host';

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
