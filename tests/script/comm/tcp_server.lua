dofile(arg[0]:match("^(.*[/\\])") .. "check.lua")
check("server start", tcp.start("", SERVER_TCP, 1, 1), true)
check("the client said hello", wait_line(tcp), "hello")
check("answer", tcp.write("back"), true)
-- Once the client has left, writes fail.
local limit, sent = os.time() + 30
repeat pause(50) sent = tcp.write(".") until not sent or os.time() > limit
check("the client left: nothing to write to", sent, false)
tcp.stop()
