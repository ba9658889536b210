// Communication with screen readers; static members only.
intrinsic class Accessibility
{
	static function isActive():Boolean;
	static function updateProperties():Void;
}
