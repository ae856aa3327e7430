extends Node
# BM_EngineFrame's Waiter: a routine that waits a frame, forever.
var steps = 0

func _ready():
	loop()

func loop():
	while true:
		yield(get_tree(), "idle_frame")
		steps += 1
