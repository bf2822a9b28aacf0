dofile(arg[0]:match("^(.*[/\\])") .. "check.lua")
-- An echo request with its checksum (one string: one datagram).
local function echo_request(payload)
  local bytes = {8, 0, 0, 0, 0x12, 0x34, 0, 1}
  for i = 1, #payload do bytes[#bytes + 1] = payload:byte(i) end
  local sum = 0
  for i = 1, #bytes, 2 do sum = sum + bytes[i] * 256 + (bytes[i + 1] or 0) end
  while sum > 0xFFFF do sum = bit32.band(sum, 0xFFFF) + bit32.rshift(sum, 16) end
  sum = bit32.band(bit32.bnot(sum), 0xFFFF)
  bytes[3], bytes[4] = bit32.rshift(sum, 8), bit32.band(sum, 255)
  return string.char(table.unpack(bytes))
end

check("start", icmp.start("127.0.0.1", 64), true)
local request = echo_request("dovra")
check("write", icmp.write(request), true)
-- Each packet comes with its IP header (20 bytes): the own request, then the reply.
local got = icmp.read_table(1000) or {}
check("two packets", #got, 2 * (20 + #request))
check("own request first", got[21], 8)
check("then the reply", got[21 + 20 + #request], 0)
check("unknown host", icmp.start("no.such.host.invalid", 64), false)
