// Start-up of a collaborator's device: the rules core, the session client
// (resumed when this launch already signed in), the Wi-Fi conflict resolver.
import { add_conflicts } from '../../exchange/conflict_queue';
import { set_wifi_conflict_resolver } from '../../exchange/resolve_conflict';
import type { ModuleDef } from '../../core';
import { devicePrefs, launchValues } from '../../shell/prefs';
import { now_iso, random_uuid } from '../../store/clock';
import type { SecondaryInfo } from './detect_secondary';
import { device_description } from './device_description';
import { SecondaryClient } from './secondary_client';
import type { TeamApi } from './team_api';

export interface SecondaryRuntime {
  api: TeamApi;
  client: SecondaryClient;
  info: SecondaryInfo;
  deviceLabel: string;
}

export async function start_secondary(
  api: TeamApi,
  info: SecondaryInfo,
  modules: readonly ModuleDef[],
): Promise<SecondaryRuntime> {
  const client = new SecondaryClient({
    api,
    prefs: devicePrefs,
    launch: launchValues,
    moduleTables: modules.map((m) => m.table),
    now_iso,
    uuid: random_uuid,
    addConflicts: add_conflicts,
  });
  set_wifi_conflict_resolver((entry, choice) => client.resolve_conflict(entry, choice));
  await client.resume();
  return { api, client, info, deviceLabel: device_description(navigator.userAgent) };
}
