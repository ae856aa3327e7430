extends Node
# BM_EngineFrame's Spinner: one angle turned every frame.
var angle = 0.0

func _process(_delta):
	angle += 90.0 * 0.016
	if angle > 360.0:
		angle -= 360.0
