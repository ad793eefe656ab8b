// The team host's view as component state, refreshed on every change.
import { useEffect, useState } from 'preact/hooks';
import type { TeamHost, TeamView } from './team_host';

export function useTeamView(host: TeamHost): TeamView {
  const [view, setView] = useState(() => host.get());
  useEffect(() => {
    setView(host.get());
    return host.subscribe(() => setView(host.get()));
  }, [host]);
  return view;
}
