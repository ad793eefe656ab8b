-- A stream of accepted changes: each request a new op_uuid, forced upserts of
-- existing records, as a collaborator keeping its own version would send.
-- Usage: wrk -s bench/team_server_mutate.lua URL -- TOKEN [CHANGES PER THREAD]
-- With a count, each thread stops once that many changes were accepted.
local threads = 0

function setup(thread)
  thread:set("tid", threads)
  threads = threads + 1
end

function init(args)
  token = args[1]
  limit = tonumber(args[2])
  counter = 0
  accepted = 0
end

function response(status, headers, body)
  if status == 200 then accepted = accepted + 1 end
  if limit and accepted >= limit then wrk.thread:stop() end
end

function request()
  counter = counter + 1
  local id = string.format("00000000-0000-4000-8000-%d", 100000000000 + (counter * 7 + tid) % 2000)
  local body = string.format(
    '{"op_uuid":"bench-%d-%d-%d","type":"upsert","table":"module1","force":true,' ..
    '"record":{"id":"%s","nom_complet":"Famille modifiée","montant":%d}}',
    tid, os.time(), counter, id, counter)
  return wrk.format("POST", "/api/wifi/mutate",
    { ["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json" }, body)
end
