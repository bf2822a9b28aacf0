-- Shared by the communication library scripts: check prints "name: ok" or what
-- differed; err gives the error a call raised ("no error" when none).
function show(v)
  if type(v) == "string" then return string.format("%q", v) end
  if type(v) == "table" then return "{" .. table.concat(v, ",") .. "}" end
  return tostring(v)
end

function check(name, got, want)
  if got == want then
    print(name .. ": ok")
  else
    print(name .. ": got " .. show(got) .. ", want " .. show(want))
  end
end

function err(f, ...)
  local args = table.pack(...)
  local ok, e = pcall(function() return f(table.unpack(args, 1, args.n)) end)
  if ok then return "no error" end
  return e
end

-- Waits for a whole line without taking anything else (up to 30 s: a busy
-- machine may be slow to echo).
function wait_line(lib, delimiter)
  local limit = os.time() + 30
  repeat
    local line = lib.read_line(delimiter)
    if line then return line end
  until os.time() > limit
end

-- Lets time pass without reading the link.
function pause(ms)
  local limit = os.clock() + ms / 1000
  while os.clock() < limit do end
end

PEER_TCP = 47401 -- echoes
PEER_UDP = 47402 -- echoes
SERVER_TCP = 47403 -- a client connects, says hello and waits for 4 bytes
HANGING_TCP = 47404 -- a connect there hangs
