// The collaborator's session as the shell follows it: its state, the
// 4-second exchange with the desktop while signed in.
import { useEffect, useState } from 'preact/hooks';
import type { ClientState, SecondaryClient } from './secondary_client';

export const CYCLE_MS = 4_000;

export function useClientState(client: SecondaryClient | null): ClientState | null {
  const [state, setState] = useState<ClientState | null>(client?.state ?? null);
  useEffect(() => {
    if (client === null) return setState(null);
    setState(client.state);
    return client.subscribe(setState);
  }, [client]);
  return state;
}

/** Replays the offline queue when it holds changes, else fetches a fresh snapshot. */
export function useSecondaryCycle(client: SecondaryClient | null, signedIn: boolean): void {
  useEffect(() => {
    if (client === null || !signedIn) return;
    const timer = setInterval(() => void client.sync(), CYCLE_MS);
    return () => clearInterval(timer);
  }, [client, signedIn]);
}
