// While the team server runs, collaborators' changes are pulled every two
// seconds; a secondary device never pulls.
import { useEffect, useState } from 'preact/hooks';
import { hostPresent } from '../host';
import { PULL_INTERVAL_MS, type TeamHost } from './team_host';

export function useTeamCadence(host: TeamHost, secondary: boolean): void {
  const [running, setRunning] = useState(() => host.get().status.actif);
  useEffect(() => host.subscribe(() => setRunning(host.get().status.actif)), [host]);
  useEffect(() => {
    if (!running || secondary || !hostPresent()) return;
    const timer = setInterval(() => void host.pull_and_apply(), PULL_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [host, running, secondary]);
}
