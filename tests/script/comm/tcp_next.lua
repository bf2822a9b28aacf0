dofile(arg[0]:match("^(.*[/\\])") .. "check.lua")
check("read in the next run", tcp.read(1000), "kept for the next run")
tcp.stop()
check("read after stop", err(tcp.read), "Incorrect operation.")
