-- wrk script: sends the pre-generated requests of REQUESTS (one path per line), each thread taking
-- its own share in turn, and counts replies whose outcome is not success.
local requests = {}
for line in io.lines(os.getenv("REQUESTS")) do
  requests[#requests + 1] = line
end

local threads = {}
local counter = 0

function setup(thread)
  counter = counter + 1
  thread:set("id", counter)
  table.insert(threads, thread)
end

function init(args)
  refused = 0
  nthreads = tonumber(os.getenv("THREADS") or "1")
  index = id
end

function request()
  local path = requests[(index - 1) % #requests + 1]
  index = index + nthreads
  return wrk.format("GET", path)
end

function response(status, headers, body)
  if status ~= 200 or not string.find(body, '"status":0', 1, true) then
    refused = refused + 1
  end
end

function done(summary, latency, requests)
  local total = 0
  for _, thread in ipairs(threads) do
    total = total + thread:get("refused")
  end
  io.write(string.format("refused replies: %d\n", total))
  for _, p in ipairs({ 50, 90, 99, 99.9 }) do
    io.write(string.format("latency p%g: %.2f ms\n", p, latency:percentile(p) / 1000.0))
  end
end
